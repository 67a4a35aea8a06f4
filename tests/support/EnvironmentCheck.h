#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

// Fails the test program when a test or a test suite leaves the environment
// other than it found it: a variable set and not put back would steer every
// test after it. Each leak is told with the test and the variables, and the
// environment is put back, so that the tests after run as they would alone.
class CEnvironmentCheck : public ::testing::EmptyTestEventListener {
public:
    // Adds a check to the test program's listeners (which own it).
    static CEnvironmentCheck& Install();

    // The program's exit status: status, or 1 once anything leaked.
    int Status(int status) const { return m_bLeaked ? 1 : status; }

    void OnTestSuiteStart(const ::testing::TestSuite& suite) override;
    void OnTestSuiteEnd(const ::testing::TestSuite& suite) override;
    void OnTestStart(const ::testing::TestInfo& test) override;
    void OnTestEnd(const ::testing::TestInfo& test) override;

private:
    using Variables = std::map<std::string, std::string>;

    static Variables Current();
    // Tells and undoes what changed since before.
    void Restore(const Variables& before, const std::string& who);

    Variables m_suite;
    Variables m_test;
    bool m_bLeaked = false;
};
