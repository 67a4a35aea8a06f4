#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace runtime {

class CStartedProgram;

// What the link commands need of the desktop they run on: starting
// programs, handing documents, addresses and folders to the desktop's own
// programs, looking for other programs' windows, and waiting between looks.
// The commands call it from their worker threads, several at a time.
class CDesktop {
public:
    virtual ~CDesktop();

    // Starts argv[0] with the arguments that follow, in workingFolder (ours
    // when empty); null when the program cannot be started.
    virtual std::unique_ptr<CStartedProgram> Start(const std::vector<std::string>& argv,
                                                   const std::string& workingFolder) = 0;
    // Hands a document to the program the desktop opens it with; what comes
    // back is the desktop's opener, null when it could not be started.
    virtual std::unique_ptr<CStartedProgram> OpenDocument(const std::string& target) = 0;
    // Opens a web address; false when the desktop could not.
    virtual bool OpenAddress(const std::string& url) = 0;
    // Shows a folder in the desktop's file manager; false when it could not.
    virtual bool ExploreFolder(const std::string& folder) = 0;
    // True while a top-level window of any program has exactly this title.
    virtual bool WindowExists(const std::string& title) = 0;
    // Lets duration pass.
    virtual void Wait(std::chrono::milliseconds duration) = 0;
};

}  // namespace runtime
