/*
 * Keeps the libraries collected for a runtime in a cache entry, so that a later build can copy
 * them instead of collecting them again. WriteInto compares the identity text stored in the entry
 * with the files as they are now: on a match it copies the entry, otherwise it collects a bundle,
 * stores it and copies from the new entry. When the entry cannot be stored, the bundle is written
 * straight into the console folder. Identity writes the text that Matches reads, so the two must
 * agree on its layout.
 */
#include "designer/builder/BundleCache.h"

#include "designer/builder/BundleError.h"
#include "designer/builder/ConsoleBundle.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <unistd.h>

namespace designer {

namespace {

namespace fs = std::filesystem;

// Changes whenever an entry's layout does, so that old entries are not
// taken for new ones.
const char kFormat[] = "ombrix-bundle 1";
const char kIdentityFile[] = "identity.txt";

// What decides what ldd finds for the runtime, beside the libraries
// themselves.
std::string Header(const std::string& runtime, const std::string& pluginsFolder)
{
    const char* searchPath = std::getenv("LD_LIBRARY_PATH");
    // The closing line break lets Matches cut the header off and begin at a library line.
    return std::string(kFormat) + "\nruntime\t" + CBundleCache::FileIdentity(fs::absolute(runtime).string()) + "\nplugins\t" + pluginsFolder +
           "\nLD_LIBRARY_PATH\t" + (searchPath ? searchPath : "") + "\nloader\t" + CBundleCache::FileIdentity("/etc/ld.so.cache") +
           '\n';
}

std::string Identity(const std::string& header, const CConsoleBundle& bundle)
{
    std::string identity = header;
    for (const BundledLibrary& library : bundle.Libraries())
        identity += "library\t" + CBundleCache::FileIdentity(library.source) + '\n';
    return identity;
}

// Whether the identity an entry holds still matches: the header, then
// every library's line as its file is now.
bool Matches(const fs::path& entry, const std::string& header)
{
    std::ifstream in(entry / kIdentityFile, std::ios::binary);
    if (!in)
        return false;
    const std::string stored{std::istreambuf_iterator<char>(in), {}};
    // Looks for the header at position 0 only. When nothing follows it, the loop below has no
    // lines and the entry matches.
    if (stored.rfind(header, 0) != 0)
        return false;
    std::istringstream lines(stored.substr(header.size()));
    for (std::string line; std::getline(lines, line);) {
        const std::size_t tab = line.find('\t');
        // For "library\t/a/b.so\t100\t5", tab is 7 and next the tab after the path; "/a/b.so" is
        // looked up afresh and must give "/a/b.so\t100\t5" again.
        const std::size_t next = line.find('\t', tab + 1);
        if (line.rfind("library\t", 0) != 0 || next == std::string::npos ||
            CBundleCache::FileIdentity(line.substr(tab + 1, next - tab - 1)) != line.substr(tab + 1))
            return false;
    }
    return true;
}

void CopyLibraries(const fs::path& entry, const std::string& consoleFolder)
{
    const fs::path lib = fs::path(consoleFolder) / CConsoleBundle::kFolder;
    try {
        // Cleared first, so that no library of an earlier build stays and the copy meets no
        // existing file, which it would refuse to overwrite.
        fs::remove_all(lib);
        fs::copy(entry / CConsoleBundle::kFolder, lib, fs::copy_options::recursive);
    } catch (const fs::filesystem_error& error) {
        throw CBundleError(error.what());
    }
}

// Makes the entry for bundle in a folder of its own, then puts it in the
// place of the entry there; false when the cache cannot be written.
bool Prepare(const fs::path& entry, const CConsoleBundle& bundle, const std::string& identity)
{
    // The process number keeps builds running at the same time out of each other's unfinished
    // folders.
    const fs::path part = entry.string() + ".part-" + std::to_string(::getpid());
    std::error_code error;
    try {
        fs::remove_all(part);
        fs::create_directories(part);
        if (!bundle.Libraries().empty())
            bundle.WriteLibraries((part / CConsoleBundle::kFolder).string());
        std::ofstream out(part / kIdentityFile, std::ios::binary);
        out << identity;
        // Closed before the test, because buffered text may fail to reach the disk only now.
        out.close();
        if (!out)
            throw CBundleError("cannot write the cache entry");
        // A rename cannot replace a folder that has files in it, so the old entry goes first.
        fs::remove_all(entry);
        fs::rename(part, entry);
        return true;
    } catch (const fs::filesystem_error&) {
    } catch (const CBundleError&) {
    }
    // Takes the error code so that a failed cleanup does not throw; the caller only needs the
    // false.
    fs::remove_all(part, error);
    return false;
}

}  // namespace

std::string CBundleCache::FileIdentity(const std::string& path)
{
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    // A file that cannot be read gets "-" for its size and time, so an entry stored while it was
    // there no longer matches.
    if (error)
        return path + "\t-";
    const auto time = fs::last_write_time(path, error);
    if (error)
        return path + "\t-";
    return path + '\t' + std::to_string(size) + '\t' + std::to_string(time.time_since_epoch().count());
}

bool CBundleCache::WriteInto(const std::string& runtime, const std::string& pluginsFolder,
                             const std::string& consoleFolder, const std::string& programCopy) const
{
    std::error_code error;
    // Should two pairs of paths share a hash, the header, which holds both, tells them apart and
    // the entry is remade.
    const std::string name = std::to_string(std::hash<std::string>{}(fs::absolute(runtime).string() + '\n' +
                                                                      pluginsFolder));
    const fs::path entry = fs::path(m_strFolder) / name;
    const std::string header = Header(runtime, pluginsFolder);
    if (!m_strFolder.empty() && Matches(entry, header)) {
        if (!fs::exists(entry / CConsoleBundle::kFolder, error))
            return true;  // a runtime that carries nothing
        try {
            CopyLibraries(entry, consoleFolder);
            CConsoleBundle::UseLibraries(consoleFolder, programCopy);
            return true;
        } catch (const CBundleError&) {
            // Replaced by another build while it was copied: made anew.
        }
    }
    const CConsoleBundle bundle = CConsoleBundle::For(runtime, pluginsFolder);
    fs::create_directories(m_strFolder, error);
    // Tested from left to right, so Prepare runs only with a cache folder in place.
    if (m_strFolder.empty() || error || !Prepare(entry, bundle, Identity(header, bundle))) {
        bundle.WriteInto(consoleFolder, programCopy);
        return false;
    }
    if (!bundle.Libraries().empty()) {
        CopyLibraries(entry, consoleFolder);
        CConsoleBundle::UseLibraries(consoleFolder, programCopy);
    }
    // False tells that the libraries were collected anew, not that the build failed; failures here
    // leave as exceptions.
    return false;
}

}  // namespace designer
