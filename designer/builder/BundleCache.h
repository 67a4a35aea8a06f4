#pragma once

#include <string>
#include <utility>

namespace designer {

// The lib/ folder of a runtime's consoles (CConsoleBundle), prepared once
// and kept in a cache folder: finding the libraries (ldd, dpkg) and
// setting their run paths (patchelf) is most of a build's time, and gives
// the same files for as long as the runtime and what it loads stay the
// same. An entry is reused only while its identity matches: the runtime's
// and every carried library's path, size and modification time, the
// plugins folder, LD_LIBRARY_PATH and the loader's cache
// (/etc/ld.so.cache, renewed whenever libraries are installed). There is
// one entry per runtime and plugins folder; a mismatch replaces it.
class CBundleCache {
public:
    // folder: where the entries are kept (made when missing).
    explicit CBundleCache(std::string folder) : m_strFolder(std::move(folder)) {}

    // The entries' folder in the user's cache folder (QStandardPaths'
    // GenericCacheLocation); none without one.
    static std::string FolderIn(const std::string& cacheHome)
    {
        return cacheHome.empty() ? std::string() : cacheHome + "/ombrix/bundles";
    }

    // As CConsoleBundle::For(runtime, pluginsFolder).WriteInto(consoleFolder,
    // programCopy), through the cache; true when an entry was reused. A
    // cache that cannot be written only makes the build slower. Throws
    // CBundleError as the bundle does.
    bool WriteInto(const std::string& runtime, const std::string& pluginsFolder, const std::string& consoleFolder,
                   const std::string& programCopy) const;

    // "path<TAB>size<TAB>modification time" of a file, or "path<TAB>-"
    // when it cannot be read: what tells a file from its next version.
    static std::string FileIdentity(const std::string& path);

private:
    std::string m_strFolder;
};

}  // namespace designer
