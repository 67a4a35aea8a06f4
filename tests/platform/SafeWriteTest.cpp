// What a safe replace keeps of the file it replaces: the backup, the
// link that names it, its other hard links, its mode and owner; what it
// refuses (read-only files) and what it cleans up after (the temporary
// files of a writer that was killed).

#include "platform/core/FileException.h"
#include "tests/support/FileSizeLimit.h"
#include "platform/core/SafeFileWriter.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class SafeWriteTest : public ::testing::Test {
protected:
    std::string PathOf(const std::string& name) const { return m_dir.File(name); }

    static std::optional<std::string> Contents(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return std::nullopt;
        return std::string{std::istreambuf_iterator<char>(in), {}};
    }
    static void Put(const std::string& path, const std::string& text)
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }
    static void Save(const std::string& path, const std::string& text,
                     CSafeFileWriter::Backup backup = CSafeFileWriter::Backup::None,
                     CSafeFileWriter::ReadOnly readOnly = CSafeFileWriter::ReadOnly::Replace)
    {
        CSafeFileWriter out(path, backup, readOnly);
        out.Write(text.data(), text.size());
        out.Commit();
    }
    // The names in the folder, sorted.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const fs::directory_entry& e : fs::directory_iterator(m_dir.Path()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    static struct stat Stat(const std::string& path)
    {
        struct stat st {};
        EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
        return st;
    }

    CTempDir m_dir;
};

using Backup = CSafeFileWriter::Backup;

TEST_F(SafeWriteTest, TheReplacedVersionIsKeptAsABackupWhenAsked)
{
    const struct {
        const char* what;
        Backup backup;
        std::optional<std::string> before, oldBackup, backupAfter;
    } cases[] = {
        {"off", Backup::None, "old", std::nullopt, std::nullopt},
        {"off, an old backup stays", Backup::None, "old", "older", "older"},
        {"on", Backup::Keep, "old", std::nullopt, "old"},
        {"on, the old backup replaced", Backup::Keep, "old", "older", "old"},
        {"on, a new file has nothing to keep", Backup::Keep, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = PathOf("p.omd");
        fs::remove(path);
        fs::remove(path + "~");
        if (c.before)
            Put(path, *c.before);
        if (c.oldBackup)
            Put(path + "~", *c.oldBackup);
        Save(path, "new", c.backup);
        EXPECT_EQ(Contents(path), "new");
        EXPECT_EQ(Contents(path + "~"), c.backupAfter);
        EXPECT_EQ(CSafeFileWriter::BackupPath(path), path + "~");
        EXPECT_EQ(Names().size(), c.backupAfter ? 2u : 1u) << "no temporary file left";
    }
}

// A save that fails, while writing or before its commit, leaves both the
// project and its old backup as they were.
TEST_F(SafeWriteTest, AFailedSaveLeavesTheFileAndItsOldBackup)
{
    const std::string path = PathOf("p.omd");
    const struct {
        const char* what;
        std::function<void()> save;
    } cases[] = {
        {"a write refused half-way",
         [&] {
             EXPECT_TRUE(FailsNamingTheFile(4096, path, [&] {
                 CSafeFileWriter out(path, Backup::Keep);
                 const std::string block(1000, 'x');
                 for (int i = 0; i < 10; ++i)
                     out.Write(block.data(), block.size());
                 out.Commit();
             }));
         }},
        {"given up before the commit",
         [&] {
             CSafeFileWriter out(path, Backup::Keep);
             out.Write("half", 4);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Put(path, "project");
        Put(path + "~", "old backup");
        c.save();
        EXPECT_EQ(Contents(path), "project");
        EXPECT_EQ(Contents(path + "~"), "old backup");
        EXPECT_EQ(Names(), (std::vector<std::string>{"p.omd", "p.omd~"}));
    }
}

// Saving through a symbolic link writes the file it names; the link stays
// the same link, and the backup goes beside the file written.
TEST_F(SafeWriteTest, ALinkIsFollowedAndStays)
{
    fs::create_directory(PathOf("real"));
    const struct {
        const char* what;
        std::vector<std::pair<std::string, std::string>> links;  // name, what it points to
        std::string saved;                                       // the name saved to
        std::string target;                                      // the file that must change
    } cases[] = {
        {"relative", {{"p.omd", "real/p.omd"}}, "p.omd", "real/p.omd"},
        {"absolute", {{"p.omd", PathOf("real/p.omd")}}, "p.omd", "real/p.omd"},
        {"a chain of two", {{"p.omd", "q.omd"}, {"q.omd", "real/p.omd"}}, "p.omd", "real/p.omd"},
        {"relative to the link's own folder", {{"real/l.omd", "p.omd"}}, "real/l.omd", "real/p.omd"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Put(PathOf("real/p.omd"), "old");
        fs::permissions(PathOf("real/p.omd"), fs::perms(0640));
        for (const auto& [name, to] : c.links)
            fs::create_symlink(to, PathOf(name));
        Save(PathOf(c.saved), "new", Backup::Keep);
        EXPECT_EQ(Contents(PathOf(c.target)), "new");
        EXPECT_EQ(Contents(PathOf(c.target) + "~"), "old");
        EXPECT_EQ(fs::status(PathOf(c.target)).permissions(), fs::perms(0640));
        for (const auto& [name, to] : c.links) {
            EXPECT_TRUE(fs::is_symlink(PathOf(name))) << name;
            EXPECT_EQ(fs::read_symlink(PathOf(name)).string(), to);
        }
        for (const auto& [name, to] : c.links)
            fs::remove(PathOf(name));
        fs::remove(PathOf(c.target) + "~");
    }
}

TEST_F(SafeWriteTest, ADanglingLinkMakesItsTargetAndALoopFails)
{
    fs::create_symlink("made.omd", PathOf("l.omd"));
    Save(PathOf("l.omd"), "new");
    EXPECT_EQ(Contents(PathOf("made.omd")), "new");
    EXPECT_TRUE(fs::is_symlink(PathOf("l.omd")));

    fs::create_symlink("b", PathOf("a"));
    fs::create_symlink("a", PathOf("b"));
    try {
        Save(PathOf("a"), "x");
        FAIL() << "a loop of links was written";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.FileName(), PathOf("a"));
    }
}

// The new file keeps the old one's mode, set-id bits too, and its owner
// and group (a root designer saving someone else's project).
TEST_F(SafeWriteTest, TheModeOwnerAndGroupStay)
{
    const bool root = ::geteuid() == 0;
    const struct {
        mode_t mode;
        uid_t uid;
        gid_t gid;
    } cases[] = {
        {0600, ::geteuid(), ::getegid()},
        {0640, ::geteuid(), ::getegid()},
        {0755, ::geteuid(), ::getegid()},
        {02755, ::geteuid(), ::getegid()},
        {0664, root ? uid_t(4321) : ::geteuid(), root ? gid_t(8765) : ::getegid()},
        {04750, root ? uid_t(4321) : ::geteuid(), root ? gid_t(8765) : ::getegid()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        const std::string path = PathOf("p.omd");
        Put(path, "old");
        ASSERT_EQ(::chown(path.c_str(), c.uid, c.gid), 0);
        ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
        const ino_t before = Stat(path).st_ino;
        Save(path, "new");
        const struct stat st = Stat(path);
        EXPECT_NE(st.st_ino, before) << "replaced by rename";
        EXPECT_EQ(Contents(path), "new");
        EXPECT_EQ(st.st_mode & 07777, c.mode);
        EXPECT_EQ(st.st_uid, c.uid);
        EXPECT_EQ(st.st_gid, c.gid);
    }
}

// Every hard link of the file sees the new bytes, with and without a
// backup (which holds the old bytes and is no link of the file).
TEST_F(SafeWriteTest, EveryHardLinkSeesTheNewContents)
{
    for (const Backup backup : {Backup::None, Backup::Keep}) {
        SCOPED_TRACE(backup == Backup::Keep ? "with a backup" : "without");
        const std::string path = PathOf("p.omd"), other = PathOf("other.omd");
        fs::remove(path + "~");
        Put(path, "the old contents, longer than the new");
        fs::permissions(path, fs::perms(0604));
        fs::create_hard_link(path, other);
        const ino_t inode = Stat(path).st_ino;
        Save(path, "new", backup);
        EXPECT_EQ(Contents(path), "new");
        EXPECT_EQ(Contents(other), "new");
        EXPECT_EQ(Stat(path).st_ino, inode);
        EXPECT_EQ(Stat(path).st_nlink, 2u);
        EXPECT_EQ(Stat(path).st_mode & 07777, 0604u);
        if (backup == Backup::Keep) {
            EXPECT_EQ(Contents(path + "~"), "the old contents, longer than the new");
            EXPECT_EQ(Stat(path + "~").st_nlink, 1u);
            EXPECT_EQ(Stat(path + "~").st_mode & 07777, 0604u);
        } else {
            EXPECT_FALSE(fs::exists(path + "~"));
        }
        EXPECT_EQ(Names().size(), backup == Backup::Keep ? 3u : 2u) << "no temporary file left";
        fs::remove(other);
        fs::remove(path);
    }
}

// The temporary name does not grow with the target's: the longest name a
// file may have is saved. Its backup's name would be one byte too long, so
// it has none; one byte shorter, it has.
TEST_F(SafeWriteTest, TheLongestNameIsSaved)
{
    const long max = ::pathconf(m_dir.Path().c_str(), _PC_NAME_MAX);
    ASSERT_GT(max, 2);
    for (const long length : {max, max - 1}) {
        SCOPED_TRACE(length);
        const std::string path = PathOf(std::string(std::size_t(length - 4), 'n') + ".omd");
        Put(path, "old");
        {
            CSafeFileWriter out(path, Backup::Keep);
            out.Write("new", 3);
            for (const std::string& name : Names()) {
                if (name != fs::path(path).filename()) {
                    EXPECT_TRUE(CSafeFileWriter::IsTemporaryName(name)) << name;
                }
            }
            out.Commit();
        }
        EXPECT_EQ(Contents(path), "new");
        std::error_code none;
        EXPECT_EQ(fs::exists(path + "~", none), length < max);
        for (const std::string& name : Names())
            EXPECT_FALSE(CSafeFileWriter::IsTemporaryName(name)) << "left behind";
        fs::remove_all(m_dir.Path());
        fs::create_directory(m_dir.Path());
    }
}

// A writer removes the temporary files of its own kind that an earlier one
// left (killed) in its folder once they are an hour old, and nothing else.
TEST_F(SafeWriteTest, StaleTemporariesOfOurOwnAreRemoved)
{
    using namespace std::chrono;
    const seconds hour = CSafeFileWriter::kStaleAge;
    const struct {
        const char* name;
        seconds age;
        bool folder;
        bool otherOwner;
        bool removed;
    } cases[] = {
        {".omtmpAb12Cd", hour + seconds(60), false, false, true},
        {".omtmpZZZZZZ", hours(30), false, false, true},
        {".omtmpfresh1", seconds(0), false, false, false},
        {".omtmpyoung1", hour - seconds(60), false, false, false},
        {".omtmpABC", hours(2), false, false, false},       // not our name: too short
        {".omtmpAb12Cd7", hours(2), false, false, false},   // too long
        {".omtmpAb-2Cd", hours(2), false, false, false},    // a character mkstemp never makes
        {".p.omd.Ab12Cd", hours(2), false, false, false},   // another program's
        {"omtmpAb12Cd", hours(2), false, false, false},
        {".omtmpDir123", hours(2), true, false, false},     // a folder
        {".omtmpOther1", hours(2), false, true, false},     // another user's
    };
    const bool root = ::geteuid() == 0;
    for (const auto& c : cases) {
        if (c.otherOwner && !root)
            continue;  // only root can give a file away
        const std::string path = PathOf(c.name);
        if (c.folder)
            fs::create_directory(path);
        else
            Put(path, "left by a killed writer");
        if (c.otherOwner) {
            ASSERT_EQ(::chown(path.c_str(), 4321, 4321), 0);
        }
        const auto when = system_clock::now() - c.age;
        const timespec times[2] = {{system_clock::to_time_t(when), 0}, {system_clock::to_time_t(when), 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    }
    Save(PathOf("p.omd"), "new");
    std::error_code none;
    for (const auto& c : cases) {
        if (c.otherOwner && !root)
            continue;
        EXPECT_EQ(fs::exists(PathOf(c.name), none), !c.removed) << c.name;
    }
    EXPECT_EQ(Contents(PathOf("p.omd")), "new");
}

// Read-only means the mode: a file that grants nobody write permission is
// refused even to root when the caller asks, through a link too, and stays
// as it was. Not asked, the writer replaces what the system lets it
// (a build rewrites the files it made, whatever their modes).
TEST_F(SafeWriteTest, AReadOnlyFileIsRefusedAndStays)
{
    const struct {
        const char* what;
        std::optional<mode_t> mode;  // nullopt: no file
        bool viaLink;
        bool readOnly;
    } cases[] = {
        {"0444", 0444, false, true},
        {"0400", 0400, false, true},
        {"0555", 0555, false, true},
        {"0444 through a link", 0444, true, true},
        {"0644", 0644, false, false},
        {"0200", 0200, false, false},
        {"0604", 0604, false, false},
        {"no file yet", std::nullopt, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(m_dir.Path());
        fs::create_directory(m_dir.Path());
        const std::string file = PathOf("p.omd");
        const std::string path = c.viaLink ? PathOf("l.omd") : file;
        if (c.viaLink)
            fs::create_symlink("p.omd", path);
        if (c.mode) {
            Put(file, "old");
            ASSERT_EQ(::chmod(file.c_str(), *c.mode), 0);
        }
        EXPECT_EQ(CSafeFileWriter::IsReadOnly(path), c.readOnly);
        if (c.readOnly) {
            try {
                Save(path, "new", Backup::Keep, CSafeFileWriter::ReadOnly::Refuse);
                FAIL() << "replaced";
            } catch (const CFileException& e) {
                EXPECT_EQ(e.FileName(), path);
            }
            EXPECT_EQ(Contents(file), "old");
            EXPECT_EQ(Stat(file).st_mode & 07777, *c.mode);
            EXPECT_EQ(Names().size(), c.viaLink ? 2u : 1u) << "no backup, no temporary file";
        } else {
            Save(path, "new", Backup::None, CSafeFileWriter::ReadOnly::Refuse);
            EXPECT_EQ(Contents(file), "new");
        }
        if (c.readOnly && ::geteuid() == 0) {
            Save(path, "replaced");
            EXPECT_EQ(Contents(file), "replaced") << "not asked to refuse";
            EXPECT_EQ(Stat(file).st_mode & 07777, *c.mode);
        }
    }
}

}  // namespace
