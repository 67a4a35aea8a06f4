// Writes what it was started with to a file, for tests of how programs are
// started: argv_recorder OUT [ARGS...]
//
// OUT receives NUL-terminated records: the current folder, the value of
// OMBRIX_PROBE (empty when unset), then each of ARGS as it arrived.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    char folder[4096];
    if (!::getcwd(folder, sizeof folder))
        return 1;
    const char* probe = std::getenv("OMBRIX_PROBE");
    std::string record = std::string(folder) + '\0' + (probe ? probe : "") + '\0';
    for (int i = 2; i < argc; ++i)
        record += std::string(argv[i]) + '\0';
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out)
        return 1;
    const bool bWritten = std::fwrite(record.data(), 1, record.size(), out) == record.size();
    return std::fclose(out) == 0 && bWritten ? 0 : 1;
}
