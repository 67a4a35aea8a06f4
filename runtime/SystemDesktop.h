#pragma once

#include "runtime/Desktop.h"

namespace runtime {

// The desktop the player runs on: programs started directly (never through
// a shell), documents, addresses and folders handed to the desktop's opener,
// windows looked for on the X display, and real time passing.
class CSystemDesktop : public CDesktop {
public:
    std::unique_ptr<CStartedProgram> Start(const std::vector<std::string>& argv,
                                           const std::string& workingFolder) override;
    std::unique_ptr<CStartedProgram> OpenDocument(const std::string& target) override;
    bool OpenAddress(const std::string& url) override;
    bool ExploreFolder(const std::string& folder) override;
    bool WindowExists(const std::string& title) override;
    void Wait(std::chrono::milliseconds duration) override;
};

}  // namespace runtime
