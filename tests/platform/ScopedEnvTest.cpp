// The tests' environment guard: the variable comes back as it was however
// the test that set it ends.

#include "tests/support/ScopedEnv.h"

#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <optional>
#include <string>

#include <stdlib.h>

namespace {

constexpr const char* kName = "OMBRIX_SCOPED_ENV_TEST";

// Keeps an unset variable (nullopt) apart from one set to an empty string, which the guard has to
// restore differently.
std::optional<std::string> Value()
{
    const char* value = ::getenv(kName);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

struct GuardCase {
    const char* name;
    std::optional<std::string> before;
    std::optional<std::string> during;
    // gtest finds this by argument lookup and prints the case's name instead of its raw bytes.
    friend void PrintTo(const GuardCase& c, std::ostream* out) { *out << c.name; }
};

class ScopedEnvTest : public ::testing::TestWithParam<GuardCase> {
protected:
    // A case without a value before relies on the variable being unset already, which TearDown
    // sees to after each case.
    void SetUp() override
    {
        if (GetParam().before)
            ::setenv(kName, GetParam().before->c_str(), 1);
    }
    void TearDown() override { ::unsetenv(kName); }
};

TEST_P(ScopedEnvTest, PutsTheValueBackAlsoAfterAFailedAssertion)
{
    const GuardCase& c = GetParam();
    {
        const CScopedEnv guard(kName, c.during);
        EXPECT_EQ(Value(), c.during);
    }
    EXPECT_EQ(Value(), c.before);
    // A fatal failure returns from the function that set the variable.
    EXPECT_FATAL_FAILURE(
        {
            const CScopedEnv guard(kName, std::string("set by a failing test"));
            ASSERT_TRUE(false) << "fails here";
        },
        "fails here");
    // The failing block uses only kName and literals, since EXPECT_FATAL_FAILURE cannot refer to
    // the test's local variables such as c. Its ASSERT returns early, so only the guard's
    // destructor can have put the value back.
    EXPECT_EQ(Value(), c.before);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScopedEnvTest,
                         ::testing::Values(GuardCase{"SetWhereUnset", std::nullopt, "on"},
                                           GuardCase{"ChangedAndBack", "before", "during"},
                                           GuardCase{"UnsetAndBack", "before", std::nullopt}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
