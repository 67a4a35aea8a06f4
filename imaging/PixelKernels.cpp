#include "PixelKernels.h"

namespace pixels {

// Cloned for wider vector units: the loops below are written so that the
// compiler vectorises them, and the loader picks the best clone at start.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__)
#define OMBRIX_VECTOR_CLONES __attribute__((target_clones("arch=skylake-avx512", "avx2", "default"), optimize("O3")))
#else
#define OMBRIX_VECTOR_CLONES
#endif

OMBRIX_VECTOR_CLONES
void MapBytes(std::uint8_t* bytes, std::size_t count, const std::uint8_t* map)
{
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = map[bytes[i]];
}

OMBRIX_VECTOR_CLONES
void CopyTransparent(std::uint8_t* dst, const std::uint8_t* src, std::size_t count, std::uint8_t transparent)
{
    // An unconditional select (not a branch) lets the loop vectorise.
    for (std::size_t i = 0; i < count; ++i)
        dst[i] = src[i] == transparent ? dst[i] : src[i];
}

OMBRIX_VECTOR_CLONES
void ExpandIndices(std::uint32_t* dst, const std::uint8_t* src, std::size_t count, const std::uint32_t* table)
{
    for (std::size_t i = 0; i < count; ++i)
        dst[i] = table[src[i]];
}

}  // namespace pixels
