#pragma once

#include <optional>
#include <string>
#include <utility>

#include <stdlib.h>

// Sets (or, with nullopt, unsets) an environment variable for the life of
// the object: the value before comes back however the test ends, a failed
// assertion's early return included.
class CScopedEnv {
public:
    CScopedEnv(std::string name, const std::optional<std::string>& value) : m_strName(std::move(name))
    {
        if (const char* old = ::getenv(m_strName.c_str()))
            m_oldValue = old;
        if (value)
            ::setenv(m_strName.c_str(), value->c_str(), 1);
        else
            ::unsetenv(m_strName.c_str());
    }
    ~CScopedEnv()
    {
        if (m_oldValue)
            ::setenv(m_strName.c_str(), m_oldValue->c_str(), 1);
        else
            ::unsetenv(m_strName.c_str());
    }
    CScopedEnv(const CScopedEnv&) = delete;
    CScopedEnv& operator=(const CScopedEnv&) = delete;

private:
    std::string m_strName;
    std::optional<std::string> m_oldValue;
};
