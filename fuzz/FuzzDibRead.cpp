// Feeds arbitrary bytes to the bitmap reader, as a file of their own and
// as an entry in the middle of a larger file.

#include "imaging/Dib.h"
#include "platform/core/MemFile.h"

#include <cstdint>
#include <vector>

namespace {
constexpr std::size_t kEntryOffset = 37;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    {
        CMemFile file(data, size);
        CDib dib;
        if (dib.Read(file, 0, -1))
            (void)dib.GetPixelValue(dib.GetWidth() - 1, dib.GetHeight() - 1);
    }
    std::vector<std::uint8_t> archive(kEntryOffset, 0xEE);
    archive.insert(archive.end(), data, data + size);
    CMemFile file(archive.data(), archive.size());
    CDib dib;
    dib.Read(file, kEntryOffset, std::int64_t(size));
    return 0;
}
