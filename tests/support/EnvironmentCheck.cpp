/*
 * Compares the environment before and after each test and each test suite, prints and undoes what
 * differs, and remembers that something leaked. The start handlers take a snapshot with Current,
 * and the end handlers hand it to Restore. Two snapshots are needed because tests run inside a
 * suite: what the suite's own set-up changes is already in the test's snapshot, and only the
 * suite's comparison finds it.
 */
#include "tests/support/EnvironmentCheck.h"

#include <cstdio>

#include <stdlib.h>
#include <unistd.h>

extern char** environ;

CEnvironmentCheck& CEnvironmentCheck::Install()
{
    auto* check = new CEnvironmentCheck;
    ::testing::UnitTest::GetInstance()->listeners().Append(check);
    return *check;
}

void CEnvironmentCheck::OnTestSuiteStart(const ::testing::TestSuite&)
{
    m_suite = Current();
}

void CEnvironmentCheck::OnTestSuiteEnd(const ::testing::TestSuite& suite)
{
    Restore(m_suite, std::string("test suite ") + suite.name());
}

void CEnvironmentCheck::OnTestStart(const ::testing::TestInfo&)
{
    m_test = Current();
}

void CEnvironmentCheck::OnTestEnd(const ::testing::TestInfo& test)
{
    Restore(m_test, std::string("test ") + test.test_suite_name() + "." + test.name());
}

CEnvironmentCheck::Variables CEnvironmentCheck::Current()
{
    Variables variables;
    // environ itself may be null, as after clearenv.
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string text = *entry;
        // The first equals sign ends the name: "A=b=c" gives the name A and the value "b=c".
        const std::size_t equals = text.find('=');
        if (equals != std::string::npos)
            variables[text.substr(0, equals)] = text.substr(equals + 1);
    }
    return variables;
}

void CEnvironmentCheck::Restore(const Variables& before, const std::string& who)
{
    // A copy, so the loops below can change the environment while they walk it.
    const Variables now = Current();
    if (now == before)
        return;
    m_bLeaked = true;
    std::fprintf(stderr, "%s left the environment changed:\n", who.c_str());
    for (const auto& [name, value] : now) {
        if (before.contains(name))
            continue;
        std::fprintf(stderr, "  %s set to \"%s\"\n", name.c_str(), value.c_str());
        ::unsetenv(name.c_str());
    }
    // Variables added since are gone by now; this pass puts back those removed or given another
    // value.
    for (const auto& [name, value] : before) {
        const auto it = now.find(name);
        if (it != now.end() && it->second == value)
            continue;
        const std::string change = it == now.end() ? "unset" : "set to \"" + it->second + "\"";
        std::fprintf(stderr, "  %s %s\n", name.c_str(), change.c_str());
        ::setenv(name.c_str(), value.c_str(), 1);
    }
}
