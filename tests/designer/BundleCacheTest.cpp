// The prepared libraries kept between builds: reused only while the
// runtime and every library it loads are what they were, and giving the
// same console folder as a bundle written anew.

#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

#include "designer/builder/BundleCache.h"
#include "designer/builder/ConsoleBundle.h"
#include "designer/builder/ProgramRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>

using namespace designer;

namespace {

namespace fs = std::filesystem;

// A carried library of the runtime that the test owns a copy of.
constexpr char kOwnLibrary[] = "libdouble-conversion.so.3";

// Every file under folder with its bytes, by its path there.
std::map<std::string, std::vector<std::uint8_t>> Tree(const fs::path& folder)
{
    std::map<std::string, std::vector<std::uint8_t>> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).string()] = CTempDir::Read(entry.path().string());
    return files;
}

std::string RunPath(const std::string& file)
{
    return ProgramRun::Of({"patchelf", "--print-rpath", file}).out;
}

// A copy of the real runtime that loads its own copy of kOwnLibrary
// (its run path names the test's folder), and consoles to write into.
class BundleCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(m_dir.Path() / "own");
        fs::copy_file("/lib/x86_64-linux-gnu/" + std::string(kOwnLibrary), OwnLibrary());
        fs::copy_file(OMDEV_RUNTIME_PATH, Runtime());
        ASSERT_EQ(ProgramRun::Of({"patchelf", "--force-rpath", "--set-rpath", (m_dir.Path() / "own").string(),
                                  Runtime()})
                      .status,
                  0);
    }

    std::string Runtime() const { return m_dir.File("runtime"); }
    std::string OwnLibrary() const { return m_dir.File(std::string("own/") + kOwnLibrary); }
    std::string Cache() const { return m_dir.File("cache"); }

    // A new console folder with the runtime's copy in it; its path.
    fs::path Console()
    {
        const fs::path folder = m_dir.Path() / ("console" + std::to_string(++m_nConsoles));
        fs::create_directories(folder);
        fs::copy_file(Runtime(), folder / "Start");
        return folder;
    }
    bool WriteThroughCache(const fs::path& console)
    {
        return CBundleCache(Cache()).WriteInto(Runtime(), {}, console.string(), (console / "Start").string());
    }

    CTempDir m_dir;
    int m_nConsoles = 0;
};

TEST_F(BundleCacheTest, ARepeatedBuildReusesThePreparedLibrariesAndWritesTheSameFolder)
{
    const fs::path fresh = Console();
    const CConsoleBundle bundle = CConsoleBundle::For(Runtime());
    bundle.WriteInto(fresh.string(), (fresh / "Start").string());

    const fs::path first = Console();
    EXPECT_FALSE(WriteThroughCache(first)) << "nothing to reuse yet";
    const fs::path second = Console();
    EXPECT_TRUE(WriteThroughCache(second));
    const auto expected = Tree(fresh);
    ASSERT_TRUE(expected.count(std::string("lib/") + kOwnLibrary));
    EXPECT_EQ(Tree(first), expected);
    EXPECT_EQ(Tree(second), expected);
    EXPECT_EQ(RunPath((second / "Start").string()), "$ORIGIN/lib\n");
}

TEST_F(BundleCacheTest, AChangedRuntimeLibraryOrSearchPathPreparesTheLibrariesAnew)
{
    struct Case {
        const char* change;
        std::function<void()> apply;
    };
    std::optional<CScopedEnv> searchPath;  // set back however the test ends
    const Case cases[] = {
        {"a carried library changed",
         [this] {
             fs::last_write_time(OwnLibrary(), fs::last_write_time(OwnLibrary()) + std::chrono::seconds(5));
         }},
        {"the runtime changed", [this] { std::ofstream(Runtime(), std::ios::app) << '\0'; }},
        {"the library search path changed",
         [&searchPath] { searchPath.emplace("LD_LIBRARY_PATH", "/nowhere-ombrix"); }},
    };
    WriteThroughCache(Console());
    for (const Case& c : cases) {
        c.apply();
        EXPECT_FALSE(WriteThroughCache(Console())) << c.change;
        EXPECT_TRUE(WriteThroughCache(Console())) << c.change << ": the new entry is kept";
    }
}

TEST_F(BundleCacheTest, TheConsoleCarriesTheLibraryAsItIsNowNotAsItWasCached)
{
    const fs::path stale = Console();
    WriteThroughCache(stale);
    // Same size, other bytes, a later time: a library updated in place.
    std::vector<std::uint8_t> bytes = CTempDir::Read(OwnLibrary());
    bytes[bytes.size() / 2] ^= 0xFF;
    const auto time = fs::last_write_time(OwnLibrary());
    m_dir.Write(std::string("own/") + kOwnLibrary, bytes);
    fs::last_write_time(OwnLibrary(), time + std::chrono::seconds(5));
    const fs::path console = Console();
    EXPECT_FALSE(WriteThroughCache(console));
    const fs::path fresh = Console();
    CConsoleBundle::For(Runtime()).WriteInto(fresh.string(), (fresh / "Start").string());
    const std::string carried = std::string("lib/") + kOwnLibrary;
    EXPECT_EQ(CTempDir::Read((console / carried).string()), CTempDir::Read((fresh / carried).string()));
    EXPECT_NE(CTempDir::Read((console / carried).string()), CTempDir::Read((stale / carried).string()));
}

TEST_F(BundleCacheTest, ACacheThatCannotBeWrittenStillGivesTheConsoleItsLibraries)
{
    std::ofstream(Cache()) << "a file where the cache folder goes";
    const fs::path console = Console();
    EXPECT_FALSE(WriteThroughCache(console));
    EXPECT_TRUE(fs::is_regular_file(console / "lib" / kOwnLibrary));
    EXPECT_TRUE(fs::is_regular_file(console / "qt.conf"));
    EXPECT_EQ(RunPath((console / "Start").string()), "$ORIGIN/lib\n");
    EXPECT_FALSE(WriteThroughCache(Console())) << "still nothing kept";
}

}  // namespace
