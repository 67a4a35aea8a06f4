#pragma once

#include <map>
#include <string>
#include <vector>

namespace designer {

// The Debian package a file came from and that package's version.
struct PackageOwner {
    std::string package;  // "libqt6core6:amd64"
    std::string version;

    bool operator==(const PackageOwner&) const = default;
};

// Which installed packages own files, as dpkg knows it.
class CPackageOwners {
public:
    // The owner of each of paths that one package owns, in one question to
    // dpkg and one to dpkg-query; a path no package (or several) owns is
    // left out. Debian's merged /usr has a package own "/lib/x/libA.so.1"
    // or "/usr/lib/x/libA.so.1": either is found.
    static std::map<std::string, PackageOwner> Of(const std::vector<std::string>& paths);

    // "libqt6core6" of "libqt6core6:amd64": the name of its documentation
    // folder.
    static std::string BaseName(const std::string& package);
};

}  // namespace designer
