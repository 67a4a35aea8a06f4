#pragma once

#include <filesystem>
#include <cstdint>
#include <string>
#include <vector>

// A folder of its own under the system's temporary folder for one
// benchmark run, removed with everything in it.
class CBenchFolder {
public:
    // prefix starts the folder's name ("omdev-bench" gives omdev-bench-XXXXXX).
    // Throws std::runtime_error when no folder can be made.
    explicit CBenchFolder(const std::string& prefix);
    ~CBenchFolder();
    CBenchFolder(const CBenchFolder&) = delete;
    CBenchFolder& operator=(const CBenchFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::string File(const std::string& name) const { return (m_path / name).string(); }
    // Writes bytes as the file at path (inside the folder or not).
    static void Write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

private:
    std::filesystem::path m_path;
};
