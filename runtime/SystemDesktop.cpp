#include "runtime/SystemDesktop.h"

#include "platform/desktop/DesktopOpener.h"
#include "platform/desktop/Process.h"
#include "platform/desktop/ProcessLauncher.h"
#include "runtime/StartedProgram.h"
#include "platform/desktop/WindowFinder.h"

#include <optional>
#include <thread>

namespace runtime {

namespace {

// A started process; letting go of it leaves it to run (see CProcess).
class CWatchedProcess : public CStartedProgram {
public:
    explicit CWatchedProcess(CProcess process) : m_process(std::move(process)) {}
    bool IsRunning() override { return m_process.IsRunning(); }

private:
    CProcess m_process;
};

std::unique_ptr<CStartedProgram> Watched(std::optional<CProcess> process)
{
    if (!process)
        return nullptr;
    return std::make_unique<CWatchedProcess>(std::move(*process));
}

}  // namespace

std::unique_ptr<CStartedProgram> CSystemDesktop::Start(const std::vector<std::string>& argv,
                                                       const std::string& workingFolder)
{
    return Watched(CProcessLauncher::StartIn(workingFolder, argv));
}

std::unique_ptr<CStartedProgram> CSystemDesktop::OpenDocument(const std::string& target)
{
    return Watched(CDesktopOpener().Open(target));
}

bool CSystemDesktop::OpenAddress(const std::string& url)
{
    return CDesktopOpener().OpenAndWait(url);
}

bool CSystemDesktop::ExploreFolder(const std::string& folder)
{
    return CDesktopOpener().ExploreFolder(folder);
}

bool CSystemDesktop::WindowExists(const std::string& title)
{
    return CWindowFinder::TopLevelWindowExists(title);
}

void CSystemDesktop::Wait(std::chrono::milliseconds duration)
{
    std::this_thread::sleep_for(duration);
}

}  // namespace runtime
