// Both programs run on X11 unless the user names a platform, and the
// programs a console starts see the environment as the user left it.

#include "platform/gui/QtPlatform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kVariable = "QT_QPA_PLATFORM";

// Gives nullopt only when the variable is unset; one set to no text still gives a string. The
// value is copied because a later setenv or unsetenv may invalidate getenv's pointer.
std::optional<std::string> Variable()
{
    const char* value = std::getenv(kVariable);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

struct ChoiceCase {
    const char* name;
    std::optional<std::string> before;  // QT_QPA_PLATFORM as the user left it
    std::vector<std::string> arguments;
    std::optional<std::string> chosen;  // what Qt is then given
    // Found by GoogleTest through the argument's type, so a failing case is shown by its name.
    friend void PrintTo(const ChoiceCase& c, std::ostream* out) { *out << c.name; }
};

// Keeps the variable as it was before each case and puts it back afterwards, also when an
// assertion failed, so that no case steers the tests after it.
class WindowSystemChoiceTest : public ::testing::TestWithParam<ChoiceCase> {
protected:
    void SetUp() override { m_saved = Variable(); }
    void TearDown() override
    {
        if (m_saved)
            ::setenv(kVariable, m_saved->c_str(), 1);
        else
            ::unsetenv(kVariable);
    }
    std::optional<std::string> m_saved;
};

TEST_P(WindowSystemChoiceTest, X11UnlessTheUserNamedAPlatform)
{
    const ChoiceCase& c = GetParam();
    if (c.before)
        ::setenv(kVariable, c.before->c_str(), 1);
    else
        ::unsetenv(kVariable);
    // The program's own name comes first, as in main, so the options start at index 1.
    std::vector<std::string> words{"Ombrix"};
    words.insert(words.end(), c.arguments.begin(), c.arguments.end());
    std::vector<char*> argv;
    // By reference, because the pointers must lead into the strings of words itself; words must
    // not grow or change from here on.
    for (std::string& w : words)
        argv.push_back(w.data());
    // As in main, the list ends with a null pointer that the count leaves out: for the argument
    // "3", the count is 2 and argv has 3 entries.
    argv.push_back(nullptr);
    CQtPlatform::ChooseWindowSystem(int(words.size()), argv.data());
    EXPECT_EQ(Variable(), c.chosen);
    // Called only after the choice was checked, since it puts the variable back and the chosen
    // value could no longer be seen.
    CQtPlatform::Install();  // once the QApplication exists
    EXPECT_EQ(Variable(), c.before) << "taken back for the programs the console starts";
}

// Without a named platform X11 comes first and Wayland second. A platform given as an option
// leaves the variable unset, with one dash or two, and one named in the variable is kept.
INSTANTIATE_TEST_SUITE_P(
    Choices, WindowSystemChoiceTest,
    ::testing::Values(ChoiceCase{"NothingNamed", std::nullopt, {"3"}, "xcb;wayland"},
                      ChoiceCase{"EmptyVariable", "", {}, "xcb;wayland"},
                      ChoiceCase{"VariableSet", "wayland", {}, "wayland"},
                      ChoiceCase{"PlatformOption", std::nullopt, {"-platform", "wayland"}, std::nullopt},
                      ChoiceCase{"PlatformOptionWithTwoDashes", std::nullopt, {"--platform", "offscreen", "3"},
                                 std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
