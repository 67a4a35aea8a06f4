#pragma once

#include <string>

class CFileDialogs;
class CMessageBox;
class CResourceCatalog;
class CResourceResolver;
class CSoundOutput;
struct ConsoleSettings;

namespace designer {

class CPropertyEditors;

// What the property dialogs, sheets and the text attribute bar reach of
// the program: where their messages, common dialogs and sounds go, the
// open project's settings and path, the catalog its bitmaps load into,
// the other property dialogs (the colour chooser), the tutorial and the
// status bar. The designer's application hands itself; tests hand a
// scripted one.
class CPropertyEnvironment {
public:
    virtual ~CPropertyEnvironment() = default;

    virtual CMessageBox& Boxes() const = 0;
    virtual CFileDialogs& Dialogs() const = 0;
    virtual CSoundOutput& Sounds() const = 0;

    virtual ConsoleSettings& Settings() = 0;
    virtual CResourceCatalog& Catalog() = 0;
    // How a project's bitmap names resolve (a default background named).
    virtual CResourceResolver& Resolver() = 0;
    // Where a picture of another format is converted to (beside it).
    virtual const std::string& ProjectPath() const = 0;

    virtual CPropertyEditors& PropertyEditors() = 0;
    virtual void LaunchTutorial(int topic) = 0;
    // A passing message for the status bar.
    virtual void ShowStatus(const std::string& message) const = 0;

protected:
    CPropertyEnvironment() = default;
    CPropertyEnvironment(const CPropertyEnvironment&) = default;
    CPropertyEnvironment& operator=(const CPropertyEnvironment&) = default;
};

}  // namespace designer
