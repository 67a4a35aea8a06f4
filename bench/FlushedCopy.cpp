#include "bench/FlushedCopy.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

void CopyIntoOneFlushed(const std::vector<std::string>& files, const std::string& target)
{
    static std::vector<char> buffer(1 << 16);
    const int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (const std::string& name : files) {
        const int in = ::open(name.c_str(), O_RDONLY);
        for (ssize_t n; (n = ::read(in, buffer.data(), buffer.size())) > 0;)
            benchmark::DoNotOptimize(::write(out, buffer.data(), std::size_t(n)));
        ::close(in);
    }
    ::fsync(out);
    ::close(out);
}
