#pragma once

#include <string>
#include <vector>

namespace designer {

// The folder a build writes a console's new files into, inside the console
// folder itself (so on its file system, where a rename moves a file), until
// they are all whole: the console that is there stays complete and playable
// while it is built anew, and after any failure. PutInPlace then renames
// them over the old ones, lib/ as a whole (exchanged with the old lib/ in
// one step where the file system can). Only that last step leaves a mix of
// old and new files if the build is killed during it: a handful of renames
// in one folder, well under a millisecond. The folder and whatever is left
// in it goes when the staging does; one left by a killed build goes at the
// next build into the same folder.
class CConsoleStaging {
public:
    // The names staging folders start with: ".build-PID-XXXXXX".
    static constexpr char kPrefix[] = ".build-";

    // Makes the staging folder in consoleFolder, after removing those that
    // builds no longer running left there. Throws CFileException (naming
    // the console folder) when it cannot be made.
    explicit CConsoleStaging(const std::string& consoleFolder);
    ~CConsoleStaging();
    CConsoleStaging(const CConsoleStaging&) = delete;
    CConsoleStaging& operator=(const CConsoleStaging&) = delete;

    // The staging folder, ending with "/".
    const std::string& Folder() const { return m_strFolder; }

    // Renames each of names (files, or folders such as lib) that the
    // staging folder holds to the same name in the console folder, in the
    // order given; names it does not hold are left alone in both. Throws
    // CFileException naming the file that could not be put in place.
    void PutInPlace(const std::vector<std::string>& names) const;

private:
    std::string m_strConsole;  // ends with "/"
    std::string m_strFolder;
};

}  // namespace designer
