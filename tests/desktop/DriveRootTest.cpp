#include "platform/desktop/DriveRoot.h"

#include "platform/core/FileException.h"

#include "tests/desktop/DesktopTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

TEST(DriveRootTest, ParsesMountPointsAndDecodesEscapes)
{
    const std::string text =
        "22 28 0:21 / /proc rw,relatime - proc proc rw\n"
        "28 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw,discard\n"
        "61 28 8:17 / /media/user/My\\040Disk rw,nosuid shared:33 master:7 - vfat /dev/sdb1 rw\n"
        "62 28 8:18 / /mnt/tab\\011new\\012line\\134back rw - ext4 /dev/sdb2 rw\n"
        "63 28 8:19 /sub\\040dir /mnt/bind rw - ext4 /dev/sdb3 rw\n"
        "64 28 8:20 / /mnt/not\\04escape\\ rw - ext4 /dev/sdb4 rw\n"
        "\n"
        "65 28 8:21 / /mnt/last rw - ext4 /dev/sdb5 rw";  // no final newline
    const std::vector<std::string> expected = {
        "/proc", "/", "/media/user/My Disk", "/mnt/tab\tnew\nline\\back", "/mnt/bind", "/mnt/not\\04escape\\",
        "/mnt/last"};
    EXPECT_EQ(CDriveRoot::ParseMountInfo(text), expected);
    EXPECT_TRUE(CDriveRoot::ParseMountInfo("").empty());
    EXPECT_TRUE(CDriveRoot::ParseMountInfo("1 2 3:4 /\n").empty()) << "a line cut short";
}

struct PrefixCase {
    std::string folder;
    std::vector<std::string> mountPoints;
    std::string root;
};

TEST(DriveRootTest, PicksTheLongestMountPointAboveTheFolder)
{
    const std::vector<std::string> mounts = {"/", "/proc", "/media/user/My Disk", "/proc/sys/fs/binfmt_misc", "/media"};
    const std::vector<PrefixCase> cases = {
        {"/media/user/My Disk/setup", mounts, "/media/user/My Disk"},
        {"/media/user/My Disk", mounts, "/media/user/My Disk"},
        {"/media/user/My Diskette/setup", mounts, "/media"},  // whole components only
        {"/mediaX/a", mounts, "/"},
        {"/proc/123", mounts, "/proc"},
        {"/proc/sys/fs/binfmt_misc/x", mounts, "/proc/sys/fs/binfmt_misc"},
        {"/home/user", mounts, "/"},
        {"/", mounts, "/"},
        {"/home/user", {"/home/user/deeper", "/home"}, "/home"},
        {"/home/user", {}, ""},
        {"/home/user", {"/srv"}, ""},
    };
    for (const PrefixCase& c : cases) {
        SCOPED_TRACE(c.folder);
        EXPECT_EQ(CDriveRoot::LongestMountPrefix(c.folder, c.mountPoints), c.root);
    }
}

dev_t DeviceOf(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_dev : dev_t(-1);
}

TEST(DriveRootTest, AFileOnTheRootFileSystem)
{
    // A file that lives on the root file system here, whatever else is
    // mounted.
    std::string onRoot;
    for (const char* candidate : {"/etc/passwd", "/bin/sh", "/usr/bin/env"}) {
        if (DeviceOf(candidate) == DeviceOf("/")) {
            onRoot = candidate;
            break;
        }
    }
    ASSERT_FALSE(onRoot.empty());
    EXPECT_EQ(CDriveRoot::ForProgram(onRoot), "/");
}

TEST(DriveRootTest, FilesOnOtherFileSystems)
{
    EXPECT_EQ(CDriveRoot::ForProgram("/proc/self/status"), "/proc/");
    EXPECT_EQ(CDriveRoot::ForProgram("/proc"), "/proc/") << "a mount point is its own root";
    EXPECT_EQ(CDriveRoot::ForProgram("/proc/"), "/proc/");
}

TEST(DriveRootTest, AFileInSharedMemory)
{
    if (DeviceOf("/dev/shm") == DeviceOf("/dev"))
        GTEST_SKIP() << "/dev/shm is no mount of its own here";
    const std::string path = "/dev/shm/ombrix-drive-root-" + std::to_string(::getpid());
    WriteText(path, "x");
    EXPECT_EQ(CDriveRoot::ForProgram(path), "/dev/shm/");
    fs::remove(path);
}

TEST(DriveRootTest, LinksAreFollowed)
{
    const CTempDir dir;
    fs::create_symlink("/proc/self/status", dir.Path() / "status");
    EXPECT_EQ(CDriveRoot::ForProgram((dir.Path() / "status").string()), "/proc/");
    fs::create_directory_symlink("/proc", dir.Path() / "proc");
    EXPECT_EQ(CDriveRoot::ForProgram((dir.Path() / "proc" / "self" / "status").string()), "/proc/");
}

TEST(DriveRootTest, AMissingFileThrows)
{
    const CTempDir dir;
    const std::string missing = dir.File("missing.exe");
    try {
        CDriveRoot::ForProgram(missing);
        FAIL() << "no exception";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.FileName(), missing);
        EXPECT_EQ(e.Reason(), "No such file or directory");
    }
}

TEST(DriveRootTest, TheProgramPathIsThisProgram)
{
    const std::string path = CDriveRoot::ProgramPath();
    EXPECT_EQ(path, fs::canonical(DESKTOP_TESTS_PATH).string());
    const std::string root = CDriveRoot::ForProgram(path);
    EXPECT_EQ(root.back(), '/');
    EXPECT_EQ(path.compare(0, root.size(), root), 0) << root << " does not hold " << path;
}

}  // namespace
