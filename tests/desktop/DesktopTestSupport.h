#pragma once

// Small tools the desktop tests share: environment and folder changes that
// undo themselves, waiting for a condition, reading and writing files.

#include "tests/support/ScopedEnv.h"
#include "tests/support/WaitFor.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <stdlib.h>
#include <sys/stat.h>

// Makes folder the current one for the life of the object.
class CScopedCurrentFolder {
public:
    explicit CScopedCurrentFolder(const std::filesystem::path& folder) : m_old(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~CScopedCurrentFolder() { std::filesystem::current_path(m_old); }
    CScopedCurrentFolder(const CScopedCurrentFolder&) = delete;
    CScopedCurrentFolder& operator=(const CScopedCurrentFolder&) = delete;

private:
    std::filesystem::path m_old;
};

// How long a desktop wait may take: generous, it only bounds how long a
// failing test hangs.
inline constexpr std::chrono::milliseconds kWaitTimeout = std::chrono::seconds(20);

inline std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void WriteText(const std::filesystem::path& path, const std::string& text, bool bExecutable = false)
{
    std::ofstream(path, std::ios::binary) << text;
    ::chmod(path.c_str(), bExecutable ? 0755 : 0644);
}

// A single-quoted shell word that stands for text.
inline std::string ShellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}
