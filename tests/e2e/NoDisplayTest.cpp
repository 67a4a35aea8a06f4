// The programs started where no display can be opened: instead of Qt's
// abort, one line that says so, naming DISPLAY, and the exit status 1.

#include "platform/core/ProgramVersion.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using namespace std::chrono_literals;

struct Program {
    const char* name;
    const char* path;
};

const Program kPrograms[] = {
#ifdef OMBRIX_PATH
    {"Ombrix", OMBRIX_PATH},
#endif
#ifdef OMDEV_PATH
    {"OMDev", OMDEV_PATH},
#endif
};

// A display number no X server on this machine listens on.
std::string FreeDisplay()
{
    for (int n = 917;; ++n)
        if (!std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)) &&
            !std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock"))
            return ":" + std::to_string(n);
}

struct Ended {
    int status;
    std::string errors;
    std::string output;
};

// Runs path with the environment but the window system's variables, DISPLAY
// set to display (unset when empty) and QT_QPA_PLATFORM to platform (unset
// when empty), in folder, with arguments; ends it if it takes more than ten
// seconds.
Ended RunWithout(const char* path, const std::string& display, const std::string& platform, const CTempDir& folder,
                 std::vector<std::string> arguments = {})
{
    std::vector<std::string> variables;
    for (char** v = environ; *v; ++v) {
        const std::string variable(*v);
        const std::string name = variable.substr(0, variable.find('='));
        if (name != "DISPLAY" && name != "WAYLAND_DISPLAY" && name != "QT_QPA_PLATFORM")
            variables.push_back(variable);
    }
    if (!display.empty())
        variables.push_back("DISPLAY=" + display);
    if (!platform.empty())
        variables.push_back("QT_QPA_PLATFORM=" + platform);
    std::vector<char*> envp, argv;
    for (std::string& v : variables)
        envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string program = path;
    argv = {program.data()};
    for (std::string& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string errorsFile = folder.File("stderr.txt");
    const int errors = ::open(errorsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const std::string outputFile = folder.File("stdout.txt");
    const int output = ::open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const std::string where = folder.Path().string();
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(errors, STDERR_FILENO);
        ::dup2(output, STDOUT_FILENO);
        if (::chdir(where.c_str()) == 0)
            ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    ::close(errors);
    ::close(output);
    int status = -1;
    if (!WaitFor([&] { return ::waitpid(child, &status, WNOHANG) != 0; }, 10s)) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    const std::vector<std::uint8_t> bytes = CTempDir::Read(errorsFile);
    const std::vector<std::uint8_t> printed = CTempDir::Read(outputFile);
    return {status, std::string(bytes.begin(), bytes.end()), std::string(printed.begin(), printed.end())};
}

TEST(NoDisplay, TheProgramSaysSoInOneLineAndEndsWithOne)
{
    const std::string display = FreeDisplay();
    for (const Program& p : kPrograms) {
        struct Case { std::string display, line; };
        for (const Case& c : {Case{"", std::string(p.name) + ": could not open a display: DISPLAY is not set.\n"},
                              Case{display, std::string(p.name) + ": could not open the display \"" + display +
                                                "\" named by DISPLAY.\n"}}) {
            const CTempDir folder;
            const Ended ended = RunWithout(p.path, c.display, "", folder);
            ASSERT_TRUE(WIFEXITED(ended.status)) << p.name << " DISPLAY=" << c.display << ": status " << ended.status
                                                 << "\n" << ended.errors;
            EXPECT_EQ(WEXITSTATUS(ended.status), 1) << p.name << " DISPLAY=" << c.display;
            EXPECT_EQ(ended.errors, c.line) << p.name << " DISPLAY=" << c.display;
        }
    }
}

// A window system that fails for another reason than the display: Qt's
// own account of it, and still the exit status 1 rather than an abort.
TEST(NoDisplay, AnotherFailureIsToldInQtsWordsAndEndsWithOne)
{
    for (const Program& p : kPrograms) {
        const CTempDir folder;
        const Ended ended = RunWithout(p.path, FreeDisplay(), "nowhere-ombrix", folder);
        ASSERT_TRUE(WIFEXITED(ended.status)) << p.name << ": status " << ended.status << "\n" << ended.errors;
        EXPECT_EQ(WEXITSTATUS(ended.status), 1) << p.name;
        EXPECT_NE(ended.errors.find("\"nowhere-ombrix\""), std::string::npos) << p.name << ": " << ended.errors;
        EXPECT_NE(ended.errors.find("no Qt platform plugin could be initialized"), std::string::npos)
            << p.name << ": " << ended.errors;
        EXPECT_EQ(ended.errors.find("DISPLAY"), std::string::npos) << p.name << ": " << ended.errors;
    }
}

// --help and --version are answered on standard output before any display
// is looked for; any other argument leaves the program starting as before
// (here: to find no display).
TEST(NoDisplay, HelpAndVersionAreAnsweredWithoutADisplay)
{
    for (const Program& p : kPrograms) {
        const std::string name = p.name;
        struct Case {
            std::vector<std::string> arguments;
            int status;
            std::string outputStart;  // empty: nothing printed
        };
        const Case cases[] = {
            {{"--help"}, 0, "Usage: " + name + " [options] "},
            {{"-h"}, 0, "Usage: " + name + " [options] "},
            {{"5", "--help"}, 0, "Usage: " + name + " [options] "},
            {{"-platform", "xcb", "--version"}, 0, name + " " + CProgramVersion::Dotted() + "\n"},
            {{"--version"}, 0, name + " " + CProgramVersion::Dotted() + "\n"},
            {{"--helpful"}, 1, ""},
            {{"-hint"}, 1, ""},
            {{"/UPDATE"}, 1, ""},
            {{"--", "--help"}, 1, ""},
        };
        for (const Case& c : cases) {
            const CTempDir folder;
            const Ended ended = RunWithout(p.path, "", "", folder, c.arguments);
            const std::string shown = name + " " + c.arguments.front();
            ASSERT_TRUE(WIFEXITED(ended.status)) << shown << ": status " << ended.status << "\n" << ended.errors;
            EXPECT_EQ(WEXITSTATUS(ended.status), c.status) << shown << "\n" << ended.errors;
            if (c.outputStart.empty()) {
                EXPECT_EQ(ended.output, "") << shown;
                EXPECT_NE(ended.errors.find("DISPLAY"), std::string::npos) << shown << ": " << ended.errors;
            } else {
                EXPECT_EQ(ended.output.substr(0, c.outputStart.size()), c.outputStart) << shown << ": " << ended.output;
                EXPECT_EQ(ended.errors, "") << shown;
            }
        }
    }
}

}  // namespace
