/*
 * Finds the package and version behind each file by running dpkg and then dpkg-query and parsing
 * what they print. Of asks about two spellings of every path, files the answers under the path as
 * the caller gave it, and fills in versions in a second pass keyed by package name.
 */
#include "designer/builder/PackageOwners.h"

#include "designer/builder/ProgramRun.h"

#include <set>
#include <sstream>

namespace designer {

namespace {

// "/lib/x/libA.so.1" also as "/usr/lib/x/libA.so.1" and the other way
// round.
std::vector<std::string> PackagePaths(const std::string& path)
{
    std::vector<std::string> paths{path};
    // Cutting four characters keeps the slash: "/usr/lib/a" becomes "/lib/a".
    if (path.rfind("/usr/", 0) == 0)
        paths.push_back(path.substr(4));
    else
        paths.push_back("/usr" + path);
    return paths;
}

}  // namespace

std::string CPackageOwners::BaseName(const std::string& package)
{
    // Without a colon, find gives npos and the whole name is returned.
    return package.substr(0, package.find(':'));
}

std::map<std::string, PackageOwner> CPackageOwners::Of(const std::vector<std::string>& paths)
{
    std::map<std::string, PackageOwner> owners;
    if (paths.empty())
        return owners;
    std::vector<std::string> query{"dpkg", "-S"};
    for (const std::string& source : paths)
        for (const std::string& path : PackagePaths(source))
            query.push_back(path);
    std::map<std::string, std::string> packageOf;  // path -> package
    // The exit status is not looked at: dpkg -S fails as soon as one path is unknown, which the
    // doubled spellings make usual, yet still prints the owners it found.
    std::istringstream lines(ProgramRun::Of(query).out);
    for (std::string line; std::getline(lines, line);) {
        // Searching for ": /" passes over the architecture's colon: in "libc6:amd64: /lib/a" it
        // stops at 11, and the path starts at 13.
        const std::size_t colon = line.find(": /");
        if (colon == std::string::npos || line.find(", ") < colon)
            continue;  // diversions, and paths that several packages share
        packageOf[line.substr(colon + 2)] = line.substr(0, colon);
    }
    std::set<std::string> packages;
    for (const std::string& source : paths)
        for (const std::string& path : PackagePaths(source))
            if (const auto owner = packageOf.find(path); owner != packageOf.end()) {
                owners[source].package = owner->second;
                packages.insert(owner->second);
            }
    if (packages.empty())
        return owners;
    std::vector<std::string> versions{"dpkg-query", "-W", "-f=${binary:Package}\\t${Version}\\n"};
    versions.insert(versions.end(), packages.begin(), packages.end());
    std::map<std::string, std::string> versionOf;
    std::istringstream versionLines(ProgramRun::Of(versions).out);
    for (std::string line; std::getline(versionLines, line);)
        if (const std::size_t tab = line.find('\t'); tab != std::string::npos)
            versionOf[line.substr(0, tab)] = line.substr(tab + 1);
    // A package that dpkg-query gave no line for keeps an empty version.
    for (auto& [path, owner] : owners)
        if (const auto found = versionOf.find(owner.package); found != versionOf.end())
            owner.version = found->second;
    return owners;
}

}  // namespace designer
