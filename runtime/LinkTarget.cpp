#include "runtime/LinkTarget.h"

#include "model/LinkObject.h"

#include <algorithm>

namespace runtime {

std::string CLinkTarget::Adjust(const std::string& stored, bool launchApplication, const std::string& driveRoot)
{
    std::string target = stored;
    std::string prefix = launchApplication ? "\"" : "";
    // "C:\..." keeps its place; so does an absolute path of this system.
    const bool hasDrive = target.size() >= 3 && (target[1] == ':' || target[2] == '\\');
    const bool absolute = !target.empty() && target[0] == '/';
    if (!hasDrive && !absolute)
        prefix += driveRoot;
    if (!target.empty() && target[0] == '\\')
        target.erase(0, 1);
    target = prefix + target;
    if (launchApplication)
        target += '"';
    std::replace(target.begin(), target.end(), '\\', '/');
    return target;
}

std::string CLinkTarget::Program(const std::string& adjusted)
{
    if (adjusted.size() >= 2 && adjusted.front() == '"' && adjusted.back() == '"')
        return adjusted.substr(1, adjusted.size() - 2);
    return adjusted;
}

void CLinkTarget::AdjustLink(CLinkObject& link, const std::string& driveRoot)
{
    link.m_strTarget = Adjust(link.m_strTarget, link.m_nCommand == kLaunchApplication, driveRoot);
}

}  // namespace runtime
