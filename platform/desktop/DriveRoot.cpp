#include "platform/desktop/DriveRoot.h"

#include "platform/core/FileException.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr const char* kMountInfo = "/proc/self/mountinfo";
constexpr int kMountPointField = 4;  // id, parent id, major:minor, root, mount point

bool IsOctal(char c)
{
    return c >= '0' && c <= '7';
}

// The kernel writes space, tab, newline and backslash in mount points as a
// backslash and three octal digits.
std::string DecodeEscapes(const std::string& field)
{
    std::string decoded;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && IsOctal(field[i + 1]) && IsOctal(field[i + 2]) &&
            IsOctal(field[i + 3])) {
            decoded += char((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
            i += 3;
        } else {
            decoded += field[i];
        }
    }
    return decoded;
}

std::string ReadMountInfo()
{
    std::ifstream in(kMountInfo);
    if (!in)
        throw CFileException(kMountInfo, "cannot be read");
    return {std::istreambuf_iterator<char>(in), {}};
}

bool IsUnder(const std::string& folder, const std::string& mountPoint)
{
    if (mountPoint == "/")
        return !folder.empty() && folder[0] == '/';
    return folder.compare(0, mountPoint.size(), mountPoint) == 0 &&
           (folder.size() == mountPoint.size() || folder[mountPoint.size()] == '/');
}

}  // namespace

std::vector<std::string> CDriveRoot::ParseMountInfo(const std::string& text)
{
    std::vector<std::string> mountPoints;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string field;
        for (int i = 0; i <= kMountPointField && fields >> field; ++i) {
            if (i == kMountPointField)
                mountPoints.push_back(DecodeEscapes(field));
        }
    }
    return mountPoints;
}

std::string CDriveRoot::LongestMountPrefix(const std::string& folder, const std::vector<std::string>& mountPoints)
{
    std::string best;
    for (const std::string& mountPoint : mountPoints) {
        if (mountPoint.size() > best.size() && IsUnder(folder, mountPoint))
            best = mountPoint;
    }
    return best;
}

std::string CDriveRoot::ForProgram(const std::string& programPath)
{
    std::error_code error;
    fs::path path = fs::canonical(programPath, error);
    if (error)
        throw CFileException(programPath, error.message());
    if (!fs::is_directory(path, error))
        path = path.parent_path();
    std::string root = LongestMountPrefix(path.string(), ParseMountInfo(ReadMountInfo()));
    if (root.empty())
        throw CFileException(kMountInfo, "no mount point holds " + path.string());
    if (root.back() != '/')
        root += '/';
    return root;
}

std::string CDriveRoot::ProgramPath()
{
    std::error_code error;
    const fs::path path = fs::read_symlink("/proc/self/exe", error);
    if (error)
        throw CFileException("/proc/self/exe", error.message());
    return path.string();
}

std::string CDriveRoot::ProgramFolder()
{
    std::string folder = fs::path(ProgramPath()).parent_path().string();
    if (folder.empty() || folder.back() != '/')
        folder += '/';  // "/" itself has one already
    return folder;
}
