/*
 * Makes a uniquely named temporary folder on construction and deletes it with its contents on
 * destruction.
 */
#include "bench/BenchFolder.h"

#include <fstream>
#include <stdexcept>
#include <system_error>

#include <stdlib.h>

CBenchFolder::CBenchFolder(const std::string& prefix)
{
    // mkdtemp replaces the six X's in place, so pattern must be writable and then holds the real
    // name.
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder for " + prefix);
    m_path = pattern;
}

CBenchFolder::~CBenchFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

void CBenchFolder::Write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
