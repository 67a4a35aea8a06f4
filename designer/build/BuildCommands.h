#pragma once

#include "platform/desktop/DriveRoot.h"
#include "designer/build/BuiltPrograms.h"
#include "designer/builder/ConsoleCheck.h"

#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace designer {

class CBuildEnvironment;
class CFramesTree;

// Build Console and Test Console, as the main window runs them. A build
// asks for its place in the build dialog, keeps it in the project (a
// change of the project) and writes the console folder, showing what
// failed; a test run starts the built program in that folder, and only a
// program this designer built (CBuiltPrograms): for any other it offers
// to build first.
class CBuildCommands {
public:
    // designerFolder (ending with "/"): where omdev.bin, the runtime that
    // is copied, lives and where a first build is proposed.
    CBuildCommands(CBuildEnvironment& env, CFramesTree& tree,
                   std::string designerFolder = CDriveRoot::ProgramFolder());

    // Checks the project first: with errors it lists them and builds only
    // when the user says so; warnings are only told (SetCheckReport).
    void Build(QWidget* parent);
    // Check Console: the problems a build of the project would meet, its
    // medium rooted at the folder the build is proposed in; told to the
    // check report too.
    std::vector<CheckProblem> Check();
    // Where a check's problems are told (the check dock).
    void SetCheckReport(std::function<void(const std::vector<CheckProblem>&)> report)
    {
        m_reportCheck = std::move(report);
    }
    // Where the size of a built console is told (the status bar).
    void SetSizeReport(std::function<void(const std::string&)> report) { m_reportSize = std::move(report); }
    // Test Console runs only once the project has been built.
    bool CanTest() const;
    void Test(QWidget* parent);

    // The runtime program a build copies.
    std::string RuntimePath() const;

private:
    CBuildEnvironment& m_env;
    CFramesTree& m_tree;
    std::string m_strDesignerFolder;
    std::function<void(const std::string&)> m_reportSize;
    std::function<void(const std::vector<CheckProblem>&)> m_reportCheck;
    CBuiltPrograms m_built;
};

}  // namespace designer
