#pragma once

#include <string>
#include <vector>

// The "drive" a program runs from: the root of the file system that holds it
// (a CD-ROM or a USB stick is mounted as one), so that a console can name
// files relative to the medium it came on.
class CDriveRoot {
public:
    // The mount point of the file system holding the file, with a trailing
    // "/" ("/", "/media/cdrom/"). For a file that is itself mounted over (a
    // bind-mounted file), the file system of the folder that holds it.
    // Throws CFileException when the file or the mount table cannot be read.
    static std::string ForProgram(const std::string& programPath);
    // The canonical path of the running executable.
    static std::string ProgramPath();
    // The folder holding the running executable, symbolic links resolved,
    // with a trailing "/" ("/opt/ombrix/bin/"): where a program finds the
    // files installed beside it.
    static std::string ProgramFolder();

    // The mount points listed in the text of a /proc/<pid>/mountinfo file,
    // in order, with the "\040"-style escapes of the kernel decoded.
    static std::vector<std::string> ParseMountInfo(const std::string& text);
    // The longest of the mount points that is folder or a folder above it,
    // comparing whole path components; folder is absolute and canonical.
    // Empty when none is.
    static std::string LongestMountPrefix(const std::string& folder, const std::vector<std::string>& mountPoints);
};
