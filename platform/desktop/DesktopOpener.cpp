#include "platform/desktop/DesktopOpener.h"

#include "platform/desktop/ProcessLauncher.h"

#include <filesystem>
#include <system_error>
#include <vector>

CDesktopOpener::CDesktopOpener(std::string opener) : m_strOpener(std::move(opener))
{
}

std::optional<CProcess> CDesktopOpener::Open(const std::string& target) const
{
    if (target.empty())
        return std::nullopt;
    // The opener would take a relative path that starts with "-" for one of
    // its options.
    const std::string argument = target[0] == '-' ? "./" + target : target;
    return CProcessLauncher::Start({m_strOpener, argument});
}

bool CDesktopOpener::OpenAndWait(const std::string& target, std::chrono::milliseconds patience) const
{
    std::optional<CProcess> opener = Open(target);
    if (!opener)
        return false;
    if (!opener->WaitFor(patience))
        return true;  // left running; the destructor sees that it is reaped
    return opener->ExitCode() == 0;
}

bool CDesktopOpener::ExploreFolder(const std::string& folder, std::chrono::milliseconds patience) const
{
    std::error_code error;
    if (folder.empty() || !std::filesystem::is_directory(folder, error))
        return false;
    return OpenAndWait(folder, patience);
}
