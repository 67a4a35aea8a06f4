// The lock beside an open project and the file snapshot that tells a
// project file changed on disk.

#include "tests/designer/LockFixture.h"

#include "designer/shell/FileSnapshot.h"
#include "designer/shell/ProjectLock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>

using namespace designer;

namespace {

using Holder = CProjectLock::Holder;
using Result = CProjectLock::Result;

// Tests two helpers on files in a temporary folder: the lock that marks a project as open, and the
// snapshot that tells whether a file has changed. A lock test writes what another designer might
// have left, calls Acquire, and compares the result, the reported holder and the text of the lock
// file. A snapshot test takes one snapshot, changes the file, takes another and compares the two.
// Both run from tables of cases, where an empty function means that nothing is done to the files.
std::vector<std::string> FolderNames(const CTempDir& dir)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        names.push_back(entry.path().filename().string());
    // A directory iterator gives its entries in no set order, so the names are sorted before they
    // are compared.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(ProjectLockTest, LivesBesideTheProjectUnderADotName)
{
    EXPECT_EQ(CProjectLock::PathFor("/media/disc/show.omd"), "/media/disc/.show.omd.lock");
}

TEST(ProjectLockTest, ParsesOnlyAWholeLock)
{
    Holder holder;
    ASSERT_TRUE(CProjectLock::Parse("box\n42\nann\n", holder));
    EXPECT_EQ(holder, (Holder{"box", 42, "ann"}));
    // Each text breaks one rule: three lines, each with its newline, a host that is not empty, a
    // process number of digits above zero, and nothing after the third line. The missing last
    // newline matters because a name cut short would otherwise read as a whole one.
    for (const char* text : {"", "box\n42\n", "box\n42\nann", "box\n4x\nann\n", "box\n-3\nann\n", "box\n0\nann\n",
                             "\n42\nann\n", "box\n42\nann\nmore\n"})
        EXPECT_FALSE(CProjectLock::Parse(text, holder)) << '"' << text << '"';
    // What Format writes Parse has to accept, with the same holder coming out.
    EXPECT_TRUE(CProjectLock::Parse(CProjectLock::Format(CProjectLock::Self()), holder));
    EXPECT_EQ(holder, CProjectLock::Self());
}

// One state of the folder before Acquire and what must come of it. Without a holder here, the
// reported one is not compared.
struct LockCase {
    const char* name;
    // Writes what lies beside the project before the lock is taken.
    std::function<void(const std::string& project)> before;
    Result result;
    std::optional<Holder> holder;  // the holder reported, when Held
};

void PrintTo(const LockCase& c, std::ostream* os)
{
    *os << c.name;
}

class LockAcquireTest : public ::testing::TestWithParam<LockCase> {};

TEST_P(LockAcquireTest, TakesWhatIsFreeOrLeftOverAndNothingElse)
{
    const LockCase& c = GetParam();
    const CTempDir dir;
    const std::string project = dir.File("show.omd");
    if (c.before)
        c.before(project);
    // Kept so that a refused Acquire can be shown to have left the file alone.
    const std::string before = LockText(project);

    Holder holder;
    CProjectLock lock;
    EXPECT_EQ(lock.Acquire(project, &holder), c.result);

    if (c.result == Result::Taken) {
        EXPECT_TRUE(lock.Holds());
        EXPECT_EQ(LockText(project), CProjectLock::Format(CProjectLock::Self()));
    } else {
        EXPECT_FALSE(lock.Holds());
        EXPECT_EQ(LockText(project), before) << "another's lock is left as it was";
        if (c.holder) {
            EXPECT_EQ(holder, *c.holder);
        }
    }
    // The project itself is never created, so the lock is the only name expected. A leftover from
    // writing it would appear as a second one.
    EXPECT_EQ(FolderNames(dir), std::vector<std::string>{".show.omd.lock"}) << "no temporary file stays";
    lock.Release();
    // Release removes a lock that was taken and leaves one held by someone else, so the file still
    // exists exactly in the refused cases.
    EXPECT_EQ(std::filesystem::exists(CProjectLock::PathFor(project)), c.result != Result::Taken);
}

const std::string kHost = CProjectLock::Self().host;
const std::int64_t kDead = DeadPid();

// A process number means something only on its own host. The same dead number is therefore free to
// take under this host's name and held under another's. An unreadable lock names nobody, so its
// age decides: a new one may still be in the middle of being written and counts as held, with "?"
// as host, while one five minutes old is taken over.
INSTANTIATE_TEST_SUITE_P(
    Cases, LockAcquireTest,
    ::testing::Values(
        LockCase{"Free", nullptr, Result::Taken, std::nullopt},
        LockCase{"DeadProcessOfThisHost", [](const std::string& p) { WriteLock(p, Holder{kHost, kDead, "ann"}); },
                 Result::Taken, std::nullopt},
        LockCase{"OwnLock", [](const std::string& p) { WriteLock(p, CProjectLock::Self()); }, Result::Taken,
                 std::nullopt},
        LockCase{"LiveProcessOfThisHost", [](const std::string& p) { WriteLock(p, Holder{kHost, LivePid(), "ann"}); },
                 Result::Held, Holder{kHost, LivePid(), "ann"}},
        LockCase{"DeadPidOfAnotherHost",
                 [](const std::string& p) { WriteLock(p, Holder{kHost + ".elsewhere", kDead, "bob"}); }, Result::Held,
                 Holder{kHost + ".elsewhere", kDead, "bob"}},
        LockCase{"UnreadableAndNew", [](const std::string& p) { WriteLock(p, kHost + "\n12"); }, Result::Held,
                 Holder{"?", 0, ""}},
        LockCase{"UnreadableAndOld",
                 [](const std::string& p) {
                     WriteLock(p, kHost + "\n12");
                     // Has to come after the write, which sets the file's time to now.
                     std::filesystem::last_write_time(CProjectLock::PathFor(p),
                                                      std::filesystem::file_time_type::clock::now() -
                                                          std::chrono::minutes(5));
                 },
                 Result::Taken, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProjectLockTest, ReleaseLeavesALockAnotherDesignerTookOver)
{
    const CTempDir dir;
    const std::string project = dir.File("show.omd");
    CProjectLock lock;
    ASSERT_EQ(lock.Acquire(project), Result::Taken);
    const Holder other{CProjectLock::Self().host, LivePid(), "bob"};
    // Overwrites the file while the lock object still believes it holds it. Release must therefore
    // look at what the file says; deleting by path alone would remove the other designer's lock.
    WriteLock(project, other);
    lock.Release();
    EXPECT_EQ(LockText(project), CProjectLock::Format(other));
}

TEST(ProjectLockTest, GoesWithItsOwnerAndMovesWithAssignment)
{
    const CTempDir dir;
    const std::string first = dir.File("a.omd"), second = dir.File("b.omd");
    {
        CProjectLock lock;
        ASSERT_EQ(lock.Acquire(first), Result::Taken);
        CProjectLock next;
        ASSERT_EQ(next.Acquire(second), Result::Taken);
        // Two things happen here: the lock file of a.omd is removed, and that of b.omd passes to
        // this object and stays on disk. The inner scope then ends both objects, after which
        // neither file may be left.
        lock = std::move(next);
        EXPECT_FALSE(std::filesystem::exists(CProjectLock::PathFor(first))) << "the replaced lock goes";
        EXPECT_TRUE(std::filesystem::exists(CProjectLock::PathFor(second)));
    }
    EXPECT_FALSE(std::filesystem::exists(CProjectLock::PathFor(second))) << "gone with its owner";
}

TEST(ProjectLockTest, AFolderThatTakesNoFileGivesNoLock)
{
    const CTempDir dir;
    const std::string project = dir.File("show.omd");
    // Declared after dir, so it is destroyed first, while the folder still exists.
    const CReadOnlyFolder readOnly(dir.Path());
    // Some users, such as root on Unix, can write despite a folder's permissions. The test cannot
    // be made there and is skipped, not failed.
    if (!readOnly.Usable())
        GTEST_SKIP() << "no folder can be made read-only here";
    CProjectLock lock;
    // A result of its own, apart from Held: nobody has the project open, but no lock could be
    // written either.
    EXPECT_EQ(lock.Acquire(project), Result::Unwritable);
    EXPECT_FALSE(lock.Holds());
}

// The snapshot notices a change of size, of time, or of a byte in the
// first or last page, also where another program kept the time.
struct SnapshotCase {
    const char* name;
    std::function<void(const std::string& path)> change;
    // Puts the old file time back after the change, so that only the size or the bytes can give it
    // away.
    bool keepTime;
    bool same;
};

void PrintTo(const SnapshotCase& c, std::ostream* os)
{
    *os << c.name;
}

class FileSnapshotTest : public ::testing::TestWithParam<SnapshotCase> {};

// Overwrites one byte and keeps the size. Opening for both reading and writing matters, as opening
// for writing alone would empty the file.
void Poke(const std::string& path, std::size_t at)
{
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(std::streamoff(at));
    file.put('#');
}

TEST_P(FileSnapshotTest, TellsAChangedFile)
{
    const SnapshotCase& c = GetParam();
    const CTempDir dir;
    // Long enough that the changed bytes at 10 and 19990 lie near opposite ends.
    const std::string path = dir.Write("show.omd", std::vector<std::uint8_t>(20000, 'a'));
    const auto time = std::filesystem::last_write_time(path);
    const std::optional<CFileSnapshot> before = CFileSnapshot::Take(path);
    ASSERT_TRUE(before);
    if (c.change)
        c.change(path);
    if (c.keepTime)
        std::filesystem::last_write_time(path, time);
    const std::optional<CFileSnapshot> after = CFileSnapshot::Take(path);
    ASSERT_TRUE(after);
    EXPECT_EQ(*before == *after, c.same);
}

// Each change leaves one trace: a single byte near the start or the end, the size, or the time.
// Grown adds the same letter the file is filled with and has its time put back, so its length has
// to tell.
INSTANTIATE_TEST_SUITE_P(
    Changes, FileSnapshotTest,
    ::testing::Values(
        SnapshotCase{"Untouched", nullptr, false, true},
        SnapshotCase{"FirstPageSameTime", [](const std::string& p) { Poke(p, 10); }, true, false},
        SnapshotCase{"LastPageSameTime", [](const std::string& p) { Poke(p, 19990); }, true, false},
        SnapshotCase{"Grown", [](const std::string& p) { std::ofstream(p, std::ios::app) << 'a'; }, true, false},
        SnapshotCase{"Touched",
                     [](const std::string& p) {
                         // Changes the time and nothing else. Two whole seconds show up even on
                         // file systems that keep times coarsely.
                         std::filesystem::last_write_time(p, std::filesystem::last_write_time(p) +
                                                                 std::chrono::seconds(2));
                     },
                     false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FileSnapshotTest, NothingOfAMissingFile)
{
    const CTempDir dir;
    // A file that cannot be found gives an empty result, not an exception.
    EXPECT_FALSE(CFileSnapshot::Take(dir.File("none.omd")));
}

}  // namespace
