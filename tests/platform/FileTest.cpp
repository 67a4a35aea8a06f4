/*
 * Checks CFile on real files, CMemFile as its counterpart in memory, and CSafeFileWriter, which
 * leaves the target untouched until Commit replaces it. Most tests write through these classes and
 * then read the result back by separate means, so that an error in the class cannot hide itself.
 * Failures are provoked for real, with missing folders, a file-size limit and a signal that
 * interrupts a full pipe. The signal handler and the umask belong to the whole process, so the
 * tests that change them put them back.
 */
#include "platform/core/File.h"
#include "platform/core/FileException.h"
#include "tests/support/FileSizeLimit.h"
#include "platform/core/MemFile.h"
#include "platform/core/SafeFileWriter.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <span>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Gives each test a folder of its own, so that counting the entries shows any file left behind.
class FileTest : public ::testing::Test {
protected:
    std::string PathOf(const std::string& name) const { return (m_dir / name).string(); }
    static std::string Contents(const std::string& path)
    {
        // A file that cannot be opened reads as an empty string, the same as an empty file.
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The temporary stream closes at the end of the statement, so the text is in the file when Put
    // returns.
    static void Put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    std::size_t EntriesInFolder() const { return std::size_t(std::distance(fs::directory_iterator(m_dir), {})); }

    CTempDir m_temp;
    // Must stay below m_temp: members are initialized in the order of declaration, and this one
    // reads the path from it.
    const fs::path m_dir = m_temp.Path();
};

TEST_F(FileTest, WritesReadsSeeksAndMeasures)
{
    const std::string path = PathOf("a.bin");
    {
        CFile out(path, CFile::Mode::CreateReplace);
        out.Write("hello world", 11);
        EXPECT_EQ(out.GetLength(), 11u);
        out.Flush();
        out.Close();
        EXPECT_FALSE(out.IsOpen());
    }
    CFile in(path, CFile::Mode::Read);
    // Zeroed, so that the five bytes read into it end as a C string.
    char buffer[16] = {};
    EXPECT_EQ(in.Seek(6, CFile::SeekFrom::Begin), 6u);
    EXPECT_EQ(in.Read(buffer, 16), 5u);  // fewer at the end, no error
    EXPECT_STREQ(buffer, "world");
    EXPECT_EQ(in.Read(buffer, 4), 0u);
    // From the end of 11 bytes, -5 gives 6; one back from there gives 5.
    EXPECT_EQ(in.Seek(-5, CFile::SeekFrom::End), 6u);
    EXPECT_EQ(in.Seek(-1, CFile::SeekFrom::Current), 5u);
    EXPECT_EQ(in.GetPosition(), 5u);
}

TEST_F(FileTest, CreateReplaceEmptiesAnExistingFile)
{
    const std::string path = PathOf("b.bin");
    Put(path, "old contents");
    // The temporary CFile is gone at the end of the statement, before the contents are read back.
    CFile(path, CFile::Mode::CreateReplace).Write("new", 3);
    EXPECT_EQ(Contents(path), "new");
}

TEST_F(FileTest, CreateNewMakesAFileButNeverOpensOneThatIsThere)
{
    const std::string fresh = PathOf("fresh.bin"), taken = PathOf("taken.bin");
    CFile(fresh, CFile::Mode::CreateNew).Write("made", 4);
    EXPECT_EQ(Contents(fresh), "made");
    Put(taken, "keep");
    EXPECT_THROW(CFile(taken, CFile::Mode::CreateNew), CFileException);
    EXPECT_EQ(Contents(taken), "keep");
}

TEST_F(FileTest, ErrorsCarryTheFileNameAndTheSystemReason)
{
    const std::string missing = PathOf("missing.bin");
    try {
        CFile file(missing, CFile::Mode::Read);
        FAIL() << "opened a missing file";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.FileName(), missing);
        EXPECT_EQ(e.Reason(), "No such file or directory");
    }
    // Open reports failure by its result where the constructor throws. The object stays closed,
    // and reading from it raises an exception.
    CFile file;
    EXPECT_FALSE(file.Open(missing, CFile::Mode::Read));
    EXPECT_THROW(file.Read(nullptr, 1), CFileException);

    // Opened only to make the file exist, so that the Read open below succeeds and the refused
    // write is what gets tested.
    CFile readOnly(PathOf("missing.bin"), CFile::Mode::CreateReplace);
    readOnly.Close();
    CFile in(PathOf("missing.bin"), CFile::Mode::Read);
    EXPECT_THROW(in.Write("x", 1), CFileException);
    EXPECT_THROW(in.Seek(-1, CFile::SeekFrom::Begin), CFileException);
}

// Copies between files on disk go through the system; from a memory file
// through a buffer: the same bytes either way, and fewer at the source's end.
TEST_F(FileTest, CopyToAppendsARangeOfTheSource)
{
    std::string text(100000, ' ');
    for (std::size_t i = 0; i < text.size(); ++i)
        text[i] = char('a' + i % 26);
    const std::string source = PathOf("source.bin");
    Put(source, text);
    CFile disk(source, CFile::Mode::Read);
    CMemFile memory(text.data(), text.size());
    // Both sources are used through the base class; the casts give the list a single element type.
    // The target is created anew on each pass.
    for (CFile* from : {static_cast<CFile*>(&disk), static_cast<CFile*>(&memory)}) {
        const std::string target = PathOf("target.bin");
        CFile out(target, CFile::Mode::CreateReplace);
        out.Write("head", 4);
        // The two ranges land one after the other behind "head". The second asks for 50 bytes from
        // 99990 of 100000, where only 10 are left.
        EXPECT_EQ(from->CopyTo(out, 1000, 70000), 70000u);
        EXPECT_EQ(from->CopyTo(out, 99990, 50), 10u) << "the source ends first";
        out.Close();
        EXPECT_EQ(Contents(target), "head" + text.substr(1000, 70000) + text.substr(99990));
    }
}

// Pieces are written in order, empty ones too and more of them than the
// system takes in one gathered write, to a file on disk as to memory.
TEST_F(FileTest, WritePiecesWritesThemInOrder)
{
    std::vector<std::string> texts;
    // Every seventh text is empty, the very first included. 2500 pieces exceed the 1024 that Linux
    // takes in one writev, so the write has to be split.
    for (int i = 0; i < 2500; ++i)
        texts.push_back(std::string(std::size_t(i % 7 == 0 ? 0 : i % 300), char('a' + i % 26)));
    // The spans point into the strings of texts, so they are made only after that vector has
    // stopped growing.
    std::vector<std::span<const std::uint8_t>> pieces;
    std::string whole = "head";
    for (const std::string& text : texts) {
        pieces.push_back({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
        whole += text;
    }
    const std::string path = PathOf("pieces.bin");
    CFile disk(path, CFile::Mode::CreateReplace);
    CMemFile memory;
    for (CFile* file : {static_cast<CFile*>(&disk), static_cast<CFile*>(&memory)}) {
        file->Write("head", 4);
        file->WritePieces(pieces);
        // An empty list adds nothing, as the length check after it confirms.
        file->WritePieces({});
        EXPECT_EQ(file->GetLength(), whole.size());
    }
    disk.Close();
    EXPECT_EQ(Contents(path), whole);
    EXPECT_EQ(std::string(memory.Bytes().begin(), memory.Bytes().end()), whole);
}

TEST(MemFile, ReadsWritesAndSeeksLikeAFile)
{
    CMemFile file("mem");
    file.Write("abcdef", 6);
    EXPECT_EQ(file.GetLength(), 6u);
    // Two bytes past the end at 6: the "z" lands at index 8, which makes the length 9 and leaves
    // indexes 6 and 7 as the gap.
    file.Seek(8, CFile::SeekFrom::Begin);
    file.Write("z", 1);  // writing past the end fills the gap with zeros
    EXPECT_EQ(file.GetLength(), 9u);
    EXPECT_EQ(file.Bytes()[7], 0);
    file.Seek(2, CFile::SeekFrom::Begin);
    char buffer[16] = {};
    EXPECT_EQ(file.Read(buffer, 3), 3u);
    EXPECT_STREQ(buffer, "cde");
    // Seeking past the end is no error, and a read there returns 0; only a position before the
    // start throws.
    file.Seek(100, CFile::SeekFrom::Begin);
    EXPECT_EQ(file.Read(buffer, 3), 0u);
    EXPECT_THROW(file.Seek(-1, CFile::SeekFrom::Begin), CFileException);
    file.Seek(0, CFile::SeekFrom::Begin);
    EXPECT_EQ(file.Read(nullptr, 0), 0u) << "an empty read needs no buffer";
}

TEST_F(FileTest, SafeWriterReplacesOnlyOnCommit)
{
    const std::string path = PathOf("doc.omd");
    Put(path, "good old file");
    {
        CSafeFileWriter writer(path);
        writer.Write("half", 4);
        // Until the commit, a reader of the path still sees the old file.
        EXPECT_EQ(Contents(path), "good old file");
        // destroyed without a commit: nothing changes, nothing is left
    }
    EXPECT_EQ(Contents(path), "good old file");
    EXPECT_EQ(EntriesInFolder(), 1u);

    // Unlike the 0644 a new file gets under the common umask 022, so the check after the commit
    // can tell kept permissions from default ones.
    fs::permissions(path, fs::perms(0640));
    {
        CSafeFileWriter writer(path);
        writer.Write("brand new", 9);
        writer.Commit();
    }
    EXPECT_EQ(Contents(path), "brand new");
    EXPECT_EQ(EntriesInFolder(), 1u);
    EXPECT_EQ(fs::status(path).permissions(), fs::perms(0640)) << "a replaced file keeps its permissions";
}

TEST_F(FileTest, SafeWriterCreatesANewFile)
{
    const std::string path = PathOf("new.omr");
    CSafeFileWriter writer(path);
    writer.Write("x", 1);
    writer.Commit();
    EXPECT_EQ(Contents(path), "x");
}

TEST_F(FileTest, SafeWriterInAMissingFolderFailsWithItsName)
{
    const std::string path = PathOf("no/such/folder/doc.omd");
    try {
        // The constructor itself has to throw. The error names the document asked for, which is
        // the name a user would know.
        CSafeFileWriter writer(path);
        FAIL();
    } catch (const CFileException& e) {
        EXPECT_EQ(e.FileName(), path);
    }
}

// A write that the system refuses half-way (the file-size limit) leaves
// the old file intact and no temporary file behind.
TEST_F(FileTest, FailedWriteLeavesTheOldFile)
{
    const std::string path = PathOf("doc.omd");
    Put(path, "good old file");
    // Ten blocks of 1000 bytes go past the limit of 4096, so a Write or the Commit must fail. The
    // exception then destroys the writer uncommitted, which has to clean up.
    EXPECT_TRUE(FailsNamingTheFile(4096, path, [&] {
        CSafeFileWriter writer(path);
        const std::string block(1000, 'x');
        for (int i = 0; i < 10; ++i)
            writer.Write(block.data(), block.size());
        writer.Commit();
    }));
    EXPECT_EQ(Contents(path), "good old file");
    EXPECT_EQ(EntriesInFolder(), 1u);
}

// A gathered write cut short by a signal (into a pipe that is full and
// not yet read) goes on from the byte where it stopped.
TEST(FileWritePieces, GoesOnAfterASignalCutsAWriteShort)
{
    struct sigaction action {};
    // The handler does nothing but has to be there: by default SIGUSR1 ends the process.
    action.sa_handler = [](int) {};
    struct sigaction before {};
    ASSERT_EQ(::sigaction(SIGUSR1, &action, &before), 0);  // no SA_RESTART: the write returns
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    std::string whole;
    std::vector<std::string> texts;
    // 40 texts of 5000 to 5039 bytes, 200780 in all, against the 65536 a Linux pipe usually holds.
    for (int i = 0; i < 40; ++i)
        texts.push_back(std::string(std::size_t(5000 + i), char('a' + i % 26)));
    std::vector<std::span<const std::uint8_t>> pieces;
    for (const std::string& text : texts) {
        pieces.push_back({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
        whole += text;
    }
    // If everything fitted, the writer could finish before the signal and nothing would be cut
    // short.
    ASSERT_GT(whole.size(), std::size_t(::fcntl(ends[1], F_GETPIPE_SZ)));
    std::string read;
    std::thread writer([&] {
        CFile out;
        // The read loop below ends only when the write end is closed, and the end of this CFile's
        // life is the one place here where that can happen.
        out.Attach(ends[1], "pipe");
        out.WritePieces(pieces);
    });
    // The pipe full: the writer waits inside its write, which the signal cuts short.
    int queued = 0;
    // FIONREAD gives the bytes waiting in the pipe; the comma expression makes the call and then
    // yields the count it stored.
    WaitFor([&] { return (::ioctl(ends[0], FIONREAD, &queued), queued) >= ::fcntl(ends[0], F_GETPIPE_SZ); },
            std::chrono::seconds(20));
    EXPECT_EQ(queued, ::fcntl(ends[0], F_GETPIPE_SZ));
    ::pthread_kill(writer.native_handle(), SIGUSR1);
    char buffer[4096];
    // Zero means the write end is closed and all is read. An interrupted read is tried again, as
    // the handler is installed without SA_RESTART.
    for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR);)
        if (n > 0)
            read.append(buffer, std::size_t(n));
    // Joined only after the pipe is drained; before that the writer would still be waiting for
    // room.
    writer.join();
    ::close(ends[0]);
    ::sigaction(SIGUSR1, &before, nullptr);
    EXPECT_EQ(read.size(), whole.size());
    // Compared inside EXPECT_TRUE so that a mismatch does not print both strings of some 200 kB.
    EXPECT_TRUE(read == whole);
}

// A gathered write the system takes in part (here up to the file size
// limit) and then refuses raises that failure.
TEST_F(FileTest, WritePiecesRaisesAFailureAfterAPartialWrite)
{
    const std::string path = PathOf("limited.bin");
    EXPECT_TRUE(FailsNamingTheFile(5000, path, [&] {
        // With a limit of 5000 the first 3000 bytes and 2000 of the second piece fit. The attempt
        // to write the remaining 1000 is what fails.
        const std::string a(3000, 'a'), b(3000, 'b');
        const std::vector<std::span<const std::uint8_t>> pieces{
            {reinterpret_cast<const std::uint8_t*>(a.data()), a.size()},
            {reinterpret_cast<const std::uint8_t*>(b.data()), b.size()}};
        CFile file(path, CFile::Mode::CreateReplace);
        file.WritePieces(pieces);
    }));
    // CFile writes in place, so the part taken before the failure stays in the file.
    EXPECT_EQ(Contents(path), std::string(3000, 'a') + std::string(2000, 'b'));
}

}  // namespace

namespace {

// A new file gets 0666 less the process's umask, read without changing
// it: the mask is the same before and after.
TEST(SafeFileWriterTest, ANewFileTakesTheUmaskWhichStaysAsItWas)
{
    const CTempDir dir;
    // The expected modes are 0644, 0640 and 0600.
    for (const mode_t mask : {mode_t(022), mode_t(027), mode_t(077)}) {
        const mode_t previous = ::umask(mask);
        // A name for each mask (18, 23 and 63, as to_string prints decimal), so that every commit
        // creates a file instead of replacing one and keeping its permissions.
        const std::string path = dir.File("new" + std::to_string(mask));
        {
            CSafeFileWriter out(path);
            out.Write("x", 1);
            out.Commit();
        }
        // umask can only be read by setting it, so this one call both restores the old mask and
        // returns the one the writer left. It comes before the assertion that may end the test
        // early.
        const mode_t after = ::umask(previous);
        EXPECT_EQ(after, mask) << "the writer left the umask alone";
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask);
    }
}

}  // namespace
