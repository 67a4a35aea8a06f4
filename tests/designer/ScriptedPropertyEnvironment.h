#pragma once

#include "model/ConsoleSettings.h"
#include "model/LoadingResolver.h"
#include "model/ResourceCatalog.h"
#include "tests/support/ScriptedFileDialogs.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/designer/ScriptedPropertyEditors.h"
#include "tests/support/ScriptedSoundOutput.h"
#include "designer/properties/PropertyEnvironment.h"

#include <string>
#include <vector>

// Stands in for the designer's application where a property dialog is
// run alone: scripted boxes, common dialogs, sounds and property editors,
// a project's settings and catalog of its own, and a record of the
// tutorial topics and status messages asked for.
class CScriptedPropertyEnvironment : public designer::CPropertyEnvironment {
public:
    CMessageBox& Boxes() const override { return m_boxes; }
    CFileDialogs& Dialogs() const override { return m_dialogs; }
    CSoundOutput& Sounds() const override { return m_sounds; }
    ConsoleSettings& Settings() override { return m_settings; }
    CResourceCatalog& Catalog() override { return m_catalog; }
    CResourceResolver& Resolver() override { return m_resolver; }
    const std::string& ProjectPath() const override { return m_strProjectPath; }
    designer::CPropertyEditors& PropertyEditors() override { return m_editors; }
    void LaunchTutorial(int topic) override { m_tutorials.push_back(topic); }
    void ShowStatus(const std::string& message) const override { m_status.push_back(message); }

    mutable CScriptedMessageBox m_boxes;
    mutable CScriptedFileDialogs m_dialogs;
    mutable CScriptedSoundOutput m_sounds;
    CScriptedPropertyEditors m_editors;
    CResourceCatalog m_catalog;
    CLoadingResolver m_resolver{m_catalog};
    ConsoleSettings m_settings;
    std::string m_strProjectPath;
    std::vector<int> m_tutorials;
    mutable std::vector<std::string> m_status;
};
