/*
 * These tests start small real programs through CProcessLauncher and check what the resulting
 * CProcess says about their pid, exit code and ending signal. StartOrFail turns a failed start
 * into an exception, so a test can work with a CProcess directly, while tests of failing starts
 * call the launcher and look at the error code. ProcessState reads /proc as a second opinion,
 * because only the kernel can tell a reaped child from a zombie. The rest covers what a program
 * inherits (arguments, folder, environment, streams, signal mask) and who owns the child after a
 * move, a detach or a destruction.
 */
#include "platform/desktop/Process.h"
#include "platform/desktop/ProcessLauncher.h"

#include "tests/desktop/DesktopTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A record counts only once its NUL is there, so bytes after the last NUL are dropped. Empty
// records are kept: "a", NUL, NUL gives "a" and "", which lets an empty argument be checked.
std::vector<std::string> SplitRecords(const std::string& text)
{
    std::vector<std::string> records;
    std::string::size_type start = 0;
    for (std::string::size_type end; (end = text.find('\0', start)) != std::string::npos; start = end + 1)
        records.push_back(text.substr(start, end - start));
    return records;
}

// The state letter of /proc/<pid>/stat ('Z' for a zombie); 0 when the
// process is gone (reaped).
char ProcessState(pid_t pid)
{
    // Read by hand: a stream throws when the process goes while it reads.
    char buffer[512] = {};
    const int fd = ::open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
    const ssize_t n = fd < 0 ? -1 : ::read(fd, buffer, sizeof buffer - 1);
    if (fd >= 0)
        ::close(fd);
    // A failed open or read gives an empty string here, so the search below finds no ')' and the
    // answer is 0.
    const std::string stat(buffer, n > 0 ? std::size_t(n) : 0);
    // The program name stands in parentheses and may itself hold spaces or ')', so the last ')' is
    // the one that ends it. In "7 (sh) S 1" it is at index 5 and the state letter at 7.
    const auto close = stat.rfind(')');
    return close == std::string::npos || close + 2 >= stat.size() ? 0 : stat[close + 2];
}

// Throws because gtest's ASSERT macros work only in functions returning void; gtest reports the
// exception as a failure of the test. argv must not be empty, or at(0) throws in place of the
// message.
CProcess StartOrFail(const std::vector<std::string>& argv)
{
    std::optional<CProcess> process = CProcessLauncher::Start(argv);
    if (!process)
        throw std::runtime_error("cannot start " + argv.at(0));
    return std::move(*process);
}

struct ExitCase {
    std::vector<std::string> argv;
    int exitCode;
    // 0 when the program exited by itself.
    int signal;
};

TEST(ProcessTest, ReportsHowProgramsEnd)
{
    // A program ended by a signal reports 128 plus the signal's number, as shells do: SIGTERM is
    // 15, so the last case expects 143 along with the signal itself.
    const std::vector<ExitCase> cases = {
        {{"/bin/true"}, 0, 0},
        {{"/bin/false"}, 1, 0},
        {{"/bin/sh", "-c", "exit 3"}, 3, 0},
        {{"true"}, 0, 0},  // found on PATH
        {{"sh", "-c", "exit 255"}, 255, 0},
        {{"/bin/sh", "-c", "kill -TERM $$"}, 128 + SIGTERM, SIGTERM},
    };
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.argv.back());
        CProcess process = StartOrFail(c.argv);
        EXPECT_GT(process.Pid(), 0);
        // Wait comes first, since the checks after it read the status it has collected.
        EXPECT_EQ(process.Wait(), c.exitCode);
        EXPECT_FALSE(process.IsRunning());
        EXPECT_EQ(process.ExitCode(), c.exitCode);
        EXPECT_EQ(process.TermSignal(), c.signal);
    }
}

TEST(ProcessTest, IsRunningUntilItEndsThenKeepsTheStatus)
{
    CProcess process = StartOrFail({"/bin/sleep", "60"});
    EXPECT_TRUE(process.IsRunning());
    // Running out of time is no failure of the process: it stays running, and its exit code reads
    // -1 until there is a real one.
    EXPECT_FALSE(process.WaitFor(std::chrono::milliseconds(50)));
    EXPECT_TRUE(process.IsRunning());
    EXPECT_EQ(process.ExitCode(), -1);
    ASSERT_EQ(::kill(process.Pid(), SIGKILL), 0);
    EXPECT_TRUE(process.WaitFor(std::chrono::seconds(20)));
    EXPECT_EQ(process.ExitCode(), 128 + SIGKILL);
    // An unreaped child would still show 'Z' here, so 0 proves that WaitFor collected it. The
    // object still gives the old pid after that.
    EXPECT_EQ(ProcessState(process.Pid()), 0) << "reaped";
    // The child can be reaped only once, so repeated questions have to be answered from the stored
    // status, here 128 + 9 = 137.
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(process.IsRunning());
        EXPECT_EQ(process.ExitCode(), 128 + SIGKILL);
        EXPECT_EQ(process.Wait(), 128 + SIGKILL);
    }
}

TEST(ProcessTest, IsRunningSeesTheEndWithoutWaiting)
{
    CProcess process = StartOrFail({"/bin/sh", "-c", "exit 7"});
    // Neither Wait nor WaitFor of the process is called, so IsRunning itself has to notice the end
    // and store the exit code.
    EXPECT_TRUE(WaitFor([&] { return !process.IsRunning(); }, kWaitTimeout));
    EXPECT_EQ(process.ExitCode(), 7);
}

struct FailureCase {
    const char* what;
    std::vector<std::string> argv;
    int error;
};

TEST(ProcessTest, ProgramsThatCannotStartAreFailures)
{
    const CTempDir dir;
    const std::string plain = dir.File("plain");
    // Written without the executable flag, which is what makes the "not executable" case fail with
    // EACCES.
    WriteText(plain, "#!/bin/sh\nexit 0\n");
    const std::string marker = dir.File("ran");
    const std::string script = dir.File("no-interpreter");
    // Executable, but with no "#!": only a shell would run it.
    WriteText(script, ": > " + ShellQuoted(marker) + "\n", true);
    // Each error must reach the caller as a failed start, not as a child that exits with some
    // code. An argument with a NUL inside is refused because exec takes C strings and would pass
    // on "a" alone; the explicit length 3 keeps that NUL in the string.
    const std::vector<FailureCase> cases = {
        {"missing path", {dir.File("missing")}, ENOENT},
        {"missing on PATH", {"ombrix-no-such-program"}, ENOENT},
        {"not executable", {plain, "x"}, EACCES},
        {"a folder", {dir.Path().string()}, EACCES},
        {"no interpreter line", {script}, ENOEXEC},
        {"empty name", {""}, ENOENT},
        {"no argv", {}, EINVAL},
        {"NUL in an argument", {"/bin/true", std::string("a\0b", 3)}, EINVAL},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code error;
        EXPECT_FALSE(CProcessLauncher::Start(c.argv, &error).has_value());
        EXPECT_EQ(error.value(), c.error) << error.message();
        EXPECT_FALSE(CProcessLauncher::Start(c.argv).has_value());  // without asking why
    }
    // The script's one command creates the marker. execvp hands a file without an interpreter line
    // to /bin/sh, so the marker would appear if the launcher behaved that way.
    EXPECT_FALSE(fs::exists(marker)) << "the script went to a shell";
}

TEST(ProcessTest, NotExecutableOnPathIsAFailure)
{
    const CTempDir dir;
    WriteText(dir.File("ombrix-plain"), "#!/bin/sh\nexit 0\n");
    // PATH holds this one folder, so the search finds the file and nothing else. The error must
    // then say that it may not be run, not that it is missing.
    const CScopedEnv path("PATH", dir.Path().string());
    std::error_code error;
    EXPECT_FALSE(CProcessLauncher::Start({"ombrix-plain"}, &error).has_value());
    EXPECT_EQ(error.value(), EACCES);
}

TEST(ProcessTest, ArgumentsArriveLiterally)
{
    const CTempDir dir;
    const std::string record = dir.File("record");
    // A shell would expand, split or act on nearly all of these. The empty one must arrive as an
    // argument of its own, and "-n" and "--" must not be taken as options on the way.
    const std::vector<std::string> arguments = {
        "two words", "with \"quotes\"", "it's", "semi;colon", "$(touch pwned)", "`touch pwned2`", "*", "?",
        "", "back\\slash\\", "tab\there", "new\nline", "| cat", "&& exit 1", "> out", "$HOME", "~", "-n", "--",
        "caf\xc3\xa9"};
    std::vector<std::string> argv = {ARGV_RECORDER_PATH, record};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    {
        // Files that a shell might create from these arguments would land in this folder, where
        // the checks at the end look for them.
        const CScopedCurrentFolder folder(dir.Path());
        const CScopedEnv probe("OMBRIX_PROBE", std::string("probe value"));
        ASSERT_EQ(StartOrFail(argv).Wait(), 0);
    }
    const std::vector<std::string> records = SplitRecords(ReadText(record));
    // The recorder puts two records before the arguments: its current folder and the value of
    // OMBRIX_PROBE.
    ASSERT_EQ(records.size(), arguments.size() + 2);
    EXPECT_EQ(records[0], fs::canonical(dir.Path()).string()) << "our current folder";
    EXPECT_EQ(records[1], "probe value") << "our environment";
    EXPECT_EQ(std::vector<std::string>(records.begin() + 2, records.end()), arguments);
    EXPECT_FALSE(fs::exists(dir.File("pwned")));
    EXPECT_FALSE(fs::exists(dir.File("pwned2")));
    EXPECT_FALSE(fs::exists(dir.File("out")));
}

// Points one of our standard descriptors at a file until destroyed.
class CRedirect {
public:
    // The old descriptor is duplicated before the body replaces it, so the destructor can put it
    // back.
    CRedirect(int fd, const std::string& path, int flags) : m_nFd(fd), m_nSaved(::dup(fd))
    {
        // The close-on-exec flag stays with this descriptor. The copy made by dup2 does not have
        // it, so the started program inherits the redirected stream.
        const int file = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
        ::dup2(file, fd);
        ::close(file);
    }
    ~CRedirect()
    {
        ::dup2(m_nSaved, m_nFd);
        ::close(m_nSaved);
    }
    // A copy would restore the stream twice and close the saved descriptor twice.
    CRedirect(const CRedirect&) = delete;
    CRedirect& operator=(const CRedirect&) = delete;

private:
    int m_nFd;
    int m_nSaved;
};

TEST(ProcessTest, InheritsStandardStreams)
{
    const CTempDir dir;
    WriteText(dir.File("in"), "from stdin\n");
    int exitCode = -1;
    // Text still buffered from gtest would otherwise be written into the redirected files and
    // spoil the comparison.
    std::fflush(stdout);
    std::fflush(stderr);
    {
        // Nothing is asserted inside this block, as gtest's own messages would go to the files.
        // The exit code is carried out and checked once the streams are back.
        const CRedirect in(STDIN_FILENO, dir.File("in"), O_RDONLY);
        const CRedirect out(STDOUT_FILENO, dir.File("out"), O_WRONLY | O_CREAT | O_TRUNC);
        const CRedirect err(STDERR_FILENO, dir.File("err"), O_WRONLY | O_CREAT | O_TRUNC);
        if (std::optional<CProcess> process = CProcessLauncher::Start({"/bin/sh", "-c", "cat; echo to stderr >&2"}))
            exitCode = process->Wait();
    }
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(ReadText(dir.File("out")), "from stdin\n");
    EXPECT_EQ(ReadText(dir.File("err")), "to stderr\n");
}

TEST(ProcessTest, StartsWithNoSignalsBlocked)
{
    // Our thread blocks SIGTERM; the program must not inherit that.
    sigset_t block;
    sigemptyset(&block);
    sigaddset(&block, SIGTERM);
    sigset_t old;
    // A blocked signal mask survives fork and exec. If it were passed on, the shell's SIGTERM
    // would stay pending and the shell would exit with 0, not 143.
    ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &block, &old), 0);
    // The result is checked only after the old mask is back, so a failed start cannot leave
    // SIGTERM blocked for later tests.
    std::optional<CProcess> process = CProcessLauncher::Start({"/bin/sh", "-c", "kill -TERM $$; exit 0"});
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    ASSERT_TRUE(process);
    EXPECT_EQ(process->Wait(), 128 + SIGTERM);
}

enum class LetGo { Destroy, Detach, MoveOver };

// gtest uses this for the parameter, and the suite's name generator below relies on it, so the
// results must be plain words that are valid in a test name.
void PrintTo(LetGo way, std::ostream* out)
{
    *out << (way == LetGo::Destroy ? "Destroy" : way == LetGo::Detach ? "Detach" : "MoveOver");
}

class ProcessLetGoTest : public ::testing::TestWithParam<LetGo> {};

// A running process we let go of is neither killed nor left a zombie.
TEST_P(ProcessLetGoTest, RunsOnAndIsReaped)
{
    const CTempDir dir;
    const std::string marker = dir.File("done");
    pid_t pid = -1;
    {
        // The sleep keeps the program alive until we have let go of it. The marker's path is
        // passed as $1, so it needs no quoting; the "sh" before it fills $0.
        CProcess process = StartOrFail({"/bin/sh", "-c", "sleep 0.3; : > \"$1\"", "sh", marker});
        pid = process.Pid();
        EXPECT_TRUE(process.IsRunning());
        switch (GetParam()) {
        case LetGo::Destroy:
            break;
        case LetGo::Detach:
            process.Detach();
            EXPECT_EQ(process.Pid(), -1);
            EXPECT_FALSE(process.IsRunning());
            EXPECT_EQ(process.ExitCode(), -1);
            break;
        case LetGo::MoveOver:
            // The new program is started before the assignment lets go of the old one, so both
            // exist for a moment and their pids must differ.
            process = StartOrFail({"/bin/true"});
            EXPECT_NE(process.Pid(), pid);
            EXPECT_EQ(process.Wait(), 0);
            break;
        }
    }
    // The marker is written after the sleep, so it appears only if the program outlived its
    // CProcess.
    EXPECT_TRUE(WaitFor([&] { return fs::exists(marker); }, kWaitTimeout)) << "it was killed";
    EXPECT_TRUE(WaitFor([&] { return ProcessState(pid) == 0; }, kWaitTimeout)) << "left a zombie: " << ProcessState(pid);
}

INSTANTIATE_TEST_SUITE_P(Ways, ProcessLetGoTest, ::testing::Values(LetGo::Destroy, LetGo::Detach, LetGo::MoveOver),
                         [](const ::testing::TestParamInfo<LetGo>& info) { return ::testing::PrintToString(info.param); });

TEST(ProcessTest, LettingGoOfAnEndedProcessReapsIt)
{
    pid_t pid = -1;
    {
        CProcess process = StartOrFail({"/bin/true"});
        pid = process.Pid();
        // The end is watched through /proc, since IsRunning would reap the child and leave the
        // destructor nothing to do.
        ASSERT_TRUE(WaitFor([&] { return ProcessState(pid) == 'Z'; }, kWaitTimeout));
    }
    // Checked at once, without WaitFor: a child that has already ended must be reaped before the
    // destructor returns.
    EXPECT_EQ(ProcessState(pid), 0);
}

TEST(ProcessTest, MovesHandOverTheProcess)
{
    CProcess first = StartOrFail({"/bin/sh", "-c", "exit 4"});
    const pid_t pid = first.Pid();
    CProcess second(std::move(first));
    // The object moved from holds no process: it answers -1 and false, and its Wait returns at
    // once.
    EXPECT_EQ(first.Pid(), -1);
    EXPECT_FALSE(first.IsRunning());
    EXPECT_EQ(first.Wait(), -1);
    EXPECT_EQ(second.Pid(), pid);
    EXPECT_EQ(second.Wait(), 4);
    CProcess third = StartOrFail({"/bin/true"});
    // The status 4 was collected before this move, so it has to travel with the object; the child
    // can no longer be waited for.
    third = std::move(second);
    EXPECT_EQ(third.Pid(), pid);
    EXPECT_EQ(third.ExitCode(), 4) << "the status moves along";
}

}  // namespace

namespace {

TEST(ProcessTest, StartsInTheWorkingFolderAskedFor)
{
    const CTempDir dir;
    fs::create_directory(dir.File("work"));
    // "where" is a relative name, so the file turns up in "work" only if the shell really started
    // there.
    std::optional<CProcess> process =
        CProcessLauncher::StartIn(dir.File("work"), {"/bin/sh", "-c", "pwd > where"});
    ASSERT_TRUE(process);
    EXPECT_EQ(process->Wait(), 0);
    EXPECT_EQ(ReadText(dir.File("work") + "/where"), fs::canonical(dir.File("work")).string() + "\n");
}

TEST(ProcessTest, AMissingWorkingFolderIsAStartFailure)
{
    const CTempDir dir;
    std::error_code error;
    // /bin/true exists, so the error can come only from the folder. It must be reported by the
    // start itself and not show up later as an exit code.
    EXPECT_FALSE(CProcessLauncher::StartIn(dir.File("absent"), {"/bin/true"}, &error));
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
}

}  // namespace
