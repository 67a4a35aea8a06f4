#pragma once

#include <string>

class CFileDialogs;
class CMessageBox;
class CResourceCatalog;
class CSoundOutput;
struct ConsoleSettings;

namespace designer {

// What the build commands and the build and recovery dialogs reach of
// the program: where their messages, common dialogs and sounds go, the
// open project's settings and catalog, its change count, the archive a
// recovery starts from, and the tutorial. The designer's application
// hands itself.
class CBuildEnvironment {
public:
    virtual ~CBuildEnvironment() = default;

    virtual CMessageBox& Boxes() const = 0;
    virtual CFileDialogs& Dialogs() const = 0;
    virtual CSoundOutput& Sounds() const = 0;

    virtual ConsoleSettings& Settings() = 0;
    virtual CResourceCatalog& Catalog() = 0;
    // Counts a change (up) or takes one back; a build's settings count.
    virtual void UpdateChangeCount(bool up, bool reset) = 0;
    // The archive a recovery starts from.
    virtual std::string RecoveryArchive() const = 0;

    virtual void LaunchTutorial(int topic) = 0;

protected:
    CBuildEnvironment() = default;
    CBuildEnvironment(const CBuildEnvironment&) = default;
    CBuildEnvironment& operator=(const CBuildEnvironment&) = default;
};

}  // namespace designer
