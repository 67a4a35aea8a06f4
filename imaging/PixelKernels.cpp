#include "imaging/PixelKernels.h"

#include "imaging/HelperThreads.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#define OMBRIX_X86 1
#endif

// Each loop has a portable version and, on x86-64, versions for AVX2,
// AVX-512BW and AVX-512VBMI, chosen once by what the processor supports.

namespace pixels {
namespace {

void MapBytesPortable(std::uint8_t* bytes, std::size_t count, const std::uint8_t* map)
{
    for (std::size_t i = 0; i < count; ++i)
        bytes[i] = map[bytes[i]];
}

void CopyTransparentPortable(std::uint8_t* dst, const std::uint8_t* src, std::size_t count, std::uint8_t key)
{
    for (std::size_t i = 0; i < count; ++i)
        dst[i] = src[i] == key ? dst[i] : src[i];
}

// Eight pixels a step: one load of the indices, then independent table
// loads that the processor overlaps.
void ExpandIndicesPortable(std::uint32_t* dst, const std::uint8_t* src, std::size_t count, const std::uint32_t* table)
{
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        std::uint64_t eight;
        std::memcpy(&eight, src + i, 8);
        for (int k = 0; k < 8; ++k)
            dst[i + k] = table[(eight >> (8 * k)) & 0xFF];
    }
    for (; i < count; ++i)
        dst[i] = table[src[i]];
}

std::uint8_t NearestColorPortable(const std::int16_t* red, const std::int16_t* green, const std::int16_t* blue,
                                  std::int32_t r, std::int32_t g, std::int32_t b)
{
    std::int32_t best = INT32_MAX;
    int bestIndex = 0;
    for (int i = 0; i < 256; ++i) {
        const std::int32_t dr = red[i] - r, dg = green[i] - g, db = blue[i] - b;
        const std::int32_t d = dr * dr + dg * dg + db * db;
        if (d < best) {
            best = d;
            bestIndex = i;
        }
    }
    return std::uint8_t(bestIndex);
}

#if OMBRIX_X86

// Sixteen channel values as 32-bit lanes.
__attribute__((target("avx512bw"))) inline __m512i Widen(const std::int16_t* sixteen)
{
    // (The masked form: the plain one trips a false uninitialised-value warning in GCC 12.)
    return _mm512_maskz_cvtepi16_epi32(__mmask16(0xFFFF), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(sixteen)));
}

// Sixteen distances a step; each lane keeps its first smallest distance
// and where it was, then the lanes are compared.
__attribute__((target("avx512bw"))) std::uint8_t NearestColorAvx512(const std::int16_t* red, const std::int16_t* green,
                                                                    const std::int16_t* blue, std::int32_t r,
                                                                    std::int32_t g, std::int32_t b)
{
    const __m512i vr = _mm512_set1_epi32(r), vg = _mm512_set1_epi32(g), vb = _mm512_set1_epi32(b);
    __m512i best = _mm512_set1_epi32(INT32_MAX);
    __m512i where = _mm512_setzero_si512();
    __m512i index = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m512i step = _mm512_set1_epi32(16);
#pragma GCC unroll 16
    for (int i = 0; i < 256; i += 16) {
        const __m512i dr = _mm512_sub_epi32(Widen(red + i), vr);
        const __m512i dg = _mm512_sub_epi32(Widen(green + i), vg);
        const __m512i db = _mm512_sub_epi32(Widen(blue + i), vb);
        const __m512i d = _mm512_add_epi32(_mm512_add_epi32(_mm512_mullo_epi32(dr, dr), _mm512_mullo_epi32(dg, dg)),
                                           _mm512_mullo_epi32(db, db));
        const __mmask16 better = _mm512_cmplt_epi32_mask(d, best);
        best = _mm512_mask_mov_epi32(best, better, d);
        where = _mm512_mask_mov_epi32(where, better, index);
        index = _mm512_add_epi32(index, step);
    }
    alignas(64) std::int32_t laneBest[16], laneWhere[16];
    _mm512_store_si512(laneBest, best);
    _mm512_store_si512(laneWhere, where);
    // The lane with the smallest distance, the lowest index on a tie.
    int chosen = 0;
    for (int lane = 1; lane < 16; ++lane)
        if (laneBest[lane] < laneBest[chosen] ||
            (laneBest[lane] == laneBest[chosen] && laneWhere[lane] < laneWhere[chosen]))
            chosen = lane;
    return std::uint8_t(laneWhere[chosen]);
}

__attribute__((target("avx2"))) inline __m256i Load16(const std::int16_t* sixteen)
{
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(sixteen));
}

// Sixteen distances a step, in 16 bits: each square fits, and their sum
// saturates at 65535, so the search is exact whenever some entry is nearer
// than that; otherwise the plain loop decides. (With the console palette it
// never has to: every colour is within 1875 of a point of its 6x6x6 colour
// cube, and each of the four points the palette lacks has one 51 away in a
// single channel that it has, so no colour is further than 7026 from an entry.)
__attribute__((target("avx2"))) std::uint8_t NearestColorAvx2(const std::int16_t* red, const std::int16_t* green,
                                                              const std::int16_t* blue, std::int32_t r, std::int32_t g,
                                                              std::int32_t b)
{
    const __m256i vr = _mm256_set1_epi16(std::int16_t(r)), vg = _mm256_set1_epi16(std::int16_t(g)),
                  vb = _mm256_set1_epi16(std::int16_t(b));
    __m256i best = _mm256_set1_epi16(-1);
    __m256i where = _mm256_setzero_si256();
    __m256i index = _mm256_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m256i step = _mm256_set1_epi16(16);
#pragma GCC unroll 16
    for (int i = 0; i < 256; i += 16) {
        const __m256i dr = _mm256_sub_epi16(Load16(red + i), vr);
        const __m256i dg = _mm256_sub_epi16(Load16(green + i), vg);
        const __m256i db = _mm256_sub_epi16(Load16(blue + i), vb);
        const __m256i d = _mm256_adds_epu16(_mm256_adds_epu16(_mm256_mullo_epi16(dr, dr), _mm256_mullo_epi16(dg, dg)),
                                            _mm256_mullo_epi16(db, db));
        // No unsigned compare: d is no nearer where max(d, best) is d.
        const __m256i notNearer = _mm256_cmpeq_epi16(_mm256_max_epu16(d, best), d);
        best = _mm256_min_epu16(d, best);
        where = _mm256_blendv_epi8(index, where, notNearer);
        index = _mm256_add_epi16(index, step);
    }
    // The smallest distance, then the lowest index among the lanes that have it.
    __m128i smallest = _mm_min_epu16(_mm256_castsi256_si128(best), _mm256_extracti128_si256(best, 1));
    smallest = _mm_broadcastw_epi16(_mm_minpos_epu16(smallest));
    if (_mm_extract_epi16(smallest, 0) == 0xFFFF)
        return NearestColorPortable(red, green, blue, r, g, b);
    const __m256i others = _mm256_xor_si256(_mm256_cmpeq_epi16(best, _mm256_broadcastw_epi16(smallest)),
                                            _mm256_set1_epi16(-1));
    where = _mm256_or_si256(where, others);
    const __m128i lowest = _mm_min_epu16(_mm256_castsi256_si128(where), _mm256_extracti128_si256(where, 1));
    return std::uint8_t(_mm_extract_epi16(_mm_minpos_epu16(lowest), 0));
}

// The colours of four indices packed in one word, put into one register
// straight from the table.
__attribute__((target("avx2"))) inline __m128i FourColors(const std::uint32_t* table, std::uint32_t four)
{
    __m128i v = _mm_cvtsi32_si128(int(table[four & 0xFF]));
    v = _mm_insert_epi32(v, int(table[(four >> 8) & 0xFF]), 1);
    v = _mm_insert_epi32(v, int(table[(four >> 16) & 0xFF]), 2);
    return _mm_insert_epi32(v, int(table[four >> 24]), 3);
}

// AVX2 has no byte permute wide enough for a 256-colour table, and its
// gathers are slower than single loads: each colour is loaded on its own
// (the processor runs several loads a cycle), but the indices come eight
// at a time and the colours leave four at a time, so that loads and
// stores of single pixels do not take the memory ports' turns.
__attribute__((target("avx2"))) void ExpandIndicesAvx2(std::uint32_t* dst, const std::uint8_t* src, std::size_t count,
                                                       const std::uint32_t* table)
{
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        std::uint64_t eight;
        std::memcpy(&eight, src + i, 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), FourColors(table, std::uint32_t(eight)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 4), FourColors(table, std::uint32_t(eight >> 32)));
    }
    ExpandIndicesPortable(dst + i, src + i, count - i, table);
}

// Sixteen bytes repeated in all four lanes of a register.
__attribute__((target("avx512bw"))) __m512i BroadcastLane(const std::uint8_t* sixteen)
{
    return _mm512_maskz_broadcast_i32x4(0xFFFF, _mm_loadu_si128(reinterpret_cast<const __m128i*>(sixteen)));
}

// A 256-entry byte table looked up 64 bytes at a time: sixteen 16-entry
// shuffles by the low nibble, then a tree of blends picks among them by
// the four bits of the high nibble. Written out so that the tables and
// the partial results all stay in registers.
__attribute__((target("avx512bw"))) void MapBytesAvx512(std::uint8_t* bytes, std::size_t count, const std::uint8_t* map)
{
    __m512i t[16];
#pragma GCC unroll 16
    for (int k = 0; k < 16; ++k)
        t[k] = BroadcastLane(map + 16 * k);
    const __m512i lowNibble = _mm512_set1_epi8(0x0F);
    std::size_t i = 0;
    for (; i + 64 <= count; i += 64) {
        const __m512i x = _mm512_loadu_si512(bytes + i);
        const __m512i lo = _mm512_and_si512(x, lowNibble);
        const __mmask64 b4 = _mm512_test_epi8_mask(x, _mm512_set1_epi8(0x10));
        const __mmask64 b5 = _mm512_test_epi8_mask(x, _mm512_set1_epi8(0x20));
        const __mmask64 b6 = _mm512_test_epi8_mask(x, _mm512_set1_epi8(0x40));
        const __mmask64 b7 = _mm512_test_epi8_mask(x, _mm512_set1_epi8(char(0x80)));
        __m512i quarter[4];
#pragma GCC unroll 4
        for (int j = 0; j < 4; ++j) {
            const __m512i p0 = _mm512_mask_blend_epi8(b4, _mm512_shuffle_epi8(t[4 * j], lo), _mm512_shuffle_epi8(t[4 * j + 1], lo));
            const __m512i p1 = _mm512_mask_blend_epi8(b4, _mm512_shuffle_epi8(t[4 * j + 2], lo), _mm512_shuffle_epi8(t[4 * j + 3], lo));
            quarter[j] = _mm512_mask_blend_epi8(b5, p0, p1);
        }
        const __m512i low = _mm512_mask_blend_epi8(b6, quarter[0], quarter[1]);
        const __m512i high = _mm512_mask_blend_epi8(b6, quarter[2], quarter[3]);
        _mm512_storeu_si512(bytes + i, _mm512_mask_blend_epi8(b7, low, high));
    }
    MapBytesPortable(bytes + i, count - i, map);
}

// A 256-entry byte table in four registers: one two-register byte
// permute looks up the low 128 entries, another the high 128 (each uses
// the index's low seven bits), and the top bit picks between them.
struct ByteTable512 {
    __m512i t0, t1, t2, t3;
};

__attribute__((target("avx512bw,avx512vbmi"))) inline __m512i LookUp(const ByteTable512& t, __m512i x)
{
    const __m512i low = _mm512_permutex2var_epi8(t.t0, x, t.t1);
    const __m512i high = _mm512_permutex2var_epi8(t.t2, x, t.t3);
    return _mm512_mask_blend_epi8(_mm512_movepi8_mask(x), low, high);
}

// The tail goes through a masked load and store, never past count.
__attribute__((target("avx512bw,avx512vbmi"))) void MapBytesVbmi(std::uint8_t* bytes, std::size_t count,
                                                                 const std::uint8_t* map)
{
    const ByteTable512 t{_mm512_loadu_si512(map), _mm512_loadu_si512(map + 64), _mm512_loadu_si512(map + 128),
                         _mm512_loadu_si512(map + 192)};
    std::size_t i = 0;
    for (; i + 128 <= count; i += 128) {
        const __m512i a = _mm512_loadu_si512(bytes + i), b = _mm512_loadu_si512(bytes + i + 64);
        _mm512_storeu_si512(bytes + i, LookUp(t, a));
        _mm512_storeu_si512(bytes + i + 64, LookUp(t, b));
    }
    for (; i + 64 <= count; i += 64)
        _mm512_storeu_si512(bytes + i, LookUp(t, _mm512_loadu_si512(bytes + i)));
    if (i < count) {
        const __mmask64 rest = (__mmask64(1) << (count - i)) - 1;
        _mm512_mask_storeu_epi8(bytes + i, rest, LookUp(t, _mm512_maskz_loadu_epi8(rest, bytes + i)));
    }
}

// Sixteen sixteen-entry tables, taken in pairs: a pair is one shuffle of
// the even table by the index's low five bits plus one of the pair's
// difference table by the same less 16 (a shuffle gives zero for a byte with
// its top bit set, so the difference only counts where bit 4 is set); then
// seven blends pick by bits 5, 6 and 7. Blends run on fewer ports than
// shuffles and plain logic, so eight of them fewer than a blend at every
// level makes this about a third faster.
__attribute__((target("avx2"))) void MapBytesAvx2(std::uint8_t* bytes, std::size_t count, const std::uint8_t* map)
{
    __m256i t[16];
#pragma GCC unroll 16
    for (int k = 0; k < 16; ++k) {
        __m128i entries = _mm_loadu_si128(reinterpret_cast<const __m128i*>(map + 16 * k));
        if (k % 2 == 1)
            entries = _mm_xor_si128(entries, _mm_loadu_si128(reinterpret_cast<const __m128i*>(map + 16 * (k - 1))));
        t[k] = _mm256_broadcastsi128_si256(entries);
    }
    const __m256i lowFive = _mm256_set1_epi8(0x1F), sixteen = _mm256_set1_epi8(16);
    std::size_t i = 0;
    for (; i + 32 <= count; i += 32) {
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + i));
        const __m256i even = _mm256_and_si256(x, lowFive), odd = _mm256_sub_epi8(even, sixteen);
        // blendv picks by each byte's top bit: double the byte to bring the wanted bit there.
        const __m256i b6 = _mm256_add_epi8(x, x), b5 = _mm256_add_epi8(b6, b6);
        __m256i pair[8];
#pragma GCC unroll 8
        for (int j = 0; j < 8; ++j)
            pair[j] = _mm256_xor_si256(_mm256_shuffle_epi8(t[2 * j], even), _mm256_shuffle_epi8(t[2 * j + 1], odd));
        const __m256i q0 = _mm256_blendv_epi8(pair[0], pair[1], b5), q1 = _mm256_blendv_epi8(pair[2], pair[3], b5);
        const __m256i q2 = _mm256_blendv_epi8(pair[4], pair[5], b5), q3 = _mm256_blendv_epi8(pair[6], pair[7], b5);
        const __m256i low = _mm256_blendv_epi8(q0, q1, b6), high = _mm256_blendv_epi8(q2, q3, b6);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(bytes + i), _mm256_blendv_epi8(low, high, x));
    }
    MapBytesPortable(bytes + i, count - i, map);
}

// Loads and stores whole vectors, choosing per byte; masked stores are
// slower here than a blend with the destination.
__attribute__((target("avx512bw"))) void CopyTransparentAvx512(std::uint8_t* dst, const std::uint8_t* src,
                                                               std::size_t count, std::uint8_t key)
{
    const __m512i keys = _mm512_set1_epi8(char(key));
    std::size_t i = 0;
    for (; i + 64 <= count; i += 64) {
        const __m512i s = _mm512_loadu_si512(src + i);
        const __m512i d = _mm512_loadu_si512(dst + i);
        _mm512_storeu_si512(dst + i, _mm512_mask_blend_epi8(_mm512_cmpeq_epi8_mask(s, keys), s, d));
    }
    CopyTransparentPortable(dst + i, src + i, count - i, key);
}

__attribute__((target("avx2"))) void CopyTransparentAvx2(std::uint8_t* dst, const std::uint8_t* src,
                                                         std::size_t count, std::uint8_t key)
{
    const __m256i keys = _mm256_set1_epi8(char(key));
    std::size_t i = 0;
    for (; i + 32 <= count; i += 32) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        const __m256i keep = _mm256_cmpeq_epi8(s, keys);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_blendv_epi8(s, d, keep));
    }
    CopyTransparentPortable(dst + i, src + i, count - i, key);
}

// Sixteen pixels a step: the 256 colours sit in sixteen registers; eight
// two-register permutes look up 32 colours each and three levels of
// blends pick by the index's top three bits. (Gathers are far slower.)
__attribute__((target("avx512bw"))) void ExpandIndicesAvx512(std::uint32_t* dst, const std::uint8_t* src,
                                                             std::size_t count, const std::uint32_t* table)
{
    __m512i t[16];
#pragma GCC unroll 16
    for (int k = 0; k < 16; ++k)
        t[k] = _mm512_loadu_si512(table + 16 * k);
    std::size_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m512i idx = _mm512_maskz_cvtepu8_epi32(0xFFFF, _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)));
        const __mmask16 b5 = _mm512_test_epi32_mask(idx, _mm512_set1_epi32(0x20));
        const __mmask16 b6 = _mm512_test_epi32_mask(idx, _mm512_set1_epi32(0x40));
        const __mmask16 b7 = _mm512_test_epi32_mask(idx, _mm512_set1_epi32(0x80));
        __m512i quarter[4];
#pragma GCC unroll 4
        for (int j = 0; j < 4; ++j) {
            const __m512i p0 = _mm512_permutex2var_epi32(t[4 * j], idx, t[4 * j + 1]);
            const __m512i p1 = _mm512_permutex2var_epi32(t[4 * j + 2], idx, t[4 * j + 3]);
            quarter[j] = _mm512_mask_blend_epi32(b5, p0, p1);
        }
        const __m512i low = _mm512_mask_blend_epi32(b6, quarter[0], quarter[1]);
        const __m512i high = _mm512_mask_blend_epi32(b6, quarter[2], quarter[3]);
        _mm512_storeu_si512(dst + i, _mm512_mask_blend_epi32(b7, low, high));
    }
    ExpandIndicesPortable(dst + i, src + i, count - i, table);
}

// The pixel order ExpandRowsVbmi shuffles 64 indices into: byte 4q + j
// of lane L takes index 16q + 4L + j, so that the in-lane unpacks below
// leave the sixteen pixels of each output vector in order.
constexpr std::array<std::uint8_t, 64> kUnpackOrder = [] {
    std::array<std::uint8_t, 64> order{};
    for (int lane = 0; lane < 4; ++lane)
        for (int q = 0; q < 4; ++q)
            for (int j = 0; j < 4; ++j)
                order[std::size_t(16 * lane + 4 * q + j)] = std::uint8_t(16 * q + 4 * lane + j);
    return order;
}();

// A colour table as four 256-entry byte tables, one per byte of the colour.
struct ColorPlanes512 {
    ByteTable512 plane[4];
    __m512i order;
};

// 64 colours from 64 indices: four byte lookups give the colours' bytes
// apart, and two rounds of unpacks put them together as pixels.
__attribute__((target("avx512bw,avx512vbmi"))) inline void Expand64(const ColorPlanes512& p, __m512i x,
                                                                    __m512i out[4])
{
    x = _mm512_maskz_permutexvar_epi8(~__mmask64(0), p.order, x);  // the plain form warns with GCC 12
    const __m512i b = LookUp(p.plane[0], x), g = LookUp(p.plane[1], x);
    const __m512i r = LookUp(p.plane[2], x), a = LookUp(p.plane[3], x);
    const __m512i bgLow = _mm512_unpacklo_epi8(b, g), bgHigh = _mm512_unpackhi_epi8(b, g);
    const __m512i raLow = _mm512_unpacklo_epi8(r, a), raHigh = _mm512_unpackhi_epi8(r, a);
    out[0] = _mm512_unpacklo_epi16(bgLow, raLow);
    out[1] = _mm512_unpackhi_epi16(bgLow, raLow);
    out[2] = _mm512_unpacklo_epi16(bgHigh, raHigh);
    out[3] = _mm512_unpackhi_epi16(bgHigh, raHigh);
}

// Fewer than 64 pixels, through masked loads and stores.
__attribute__((target("avx512bw,avx512vbmi"))) inline void ExpandPart(const ColorPlanes512& p, std::uint32_t* dst,
                                                                      const std::uint8_t* src, std::size_t count)
{
    __m512i out[4];
    Expand64(p, _mm512_maskz_loadu_epi8((__mmask64(1) << count) - 1, src), out);
    for (std::size_t v = 0; v < 4 && 16 * v < count; ++v) {
        const std::size_t n = std::min<std::size_t>(count - 16 * v, 16);
        _mm512_mask_storeu_epi32(dst + 16 * v, __mmask16((1u << n) - 1), out[v]);
    }
}

// Each row is written in whole aligned cache lines after a short masked
// start: the scratch rows seldom begin on a line, and 64-byte stores that
// straddle two lines cost twice.
__attribute__((target("avx512bw,avx512vbmi"))) void ExpandRowsVbmi(std::uint32_t* dst, const std::uint8_t* src,
                                                                   std::ptrdiff_t srcStride, std::size_t width,
                                                                   std::size_t rows, const std::uint32_t* table)
{
    alignas(64) std::uint8_t planes[4][256];
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 4; ++c)
            planes[c][i] = std::uint8_t(table[i] >> (8 * c));
    ColorPlanes512 p;
    for (int c = 0; c < 4; ++c)
        p.plane[c] = ByteTable512{_mm512_load_si512(planes[c]), _mm512_load_si512(planes[c] + 64),
                                  _mm512_load_si512(planes[c] + 128), _mm512_load_si512(planes[c] + 192)};
    p.order = _mm512_loadu_si512(kUnpackOrder.data());
    for (std::size_t row = 0; row < rows; ++row) {
        std::uint32_t* d = dst + row * width;
        const std::uint8_t* s = src + std::ptrdiff_t(row) * srcStride;
        std::size_t i = std::min<std::size_t>(((0 - reinterpret_cast<std::uintptr_t>(d)) & 63) / 4, width);
        if (i > 0)
            ExpandPart(p, d, s, i);
        for (; i + 64 <= width; i += 64) {
            __m512i out[4];
            Expand64(p, _mm512_loadu_si512(s + i), out);
            for (int v = 0; v < 4; ++v)
                _mm512_store_si512(d + i + 16 * v, out[v]);
        }
        if (i < width)
            ExpandPart(p, d + i, s + i, width - i);
    }
}

#endif

// The one-row loops applied to each row in turn.
template <void (*Row)(std::uint32_t*, const std::uint8_t*, std::size_t, const std::uint32_t*)>
void EachRow(std::uint32_t* dst, const std::uint8_t* src, std::ptrdiff_t srcStride, std::size_t width,
             std::size_t rows, const std::uint32_t* table)
{
    for (std::size_t row = 0; row < rows; ++row)
        Row(dst + row * width, src + std::ptrdiff_t(row) * srcStride, width, table);
}

bool Supports(Isa isa)
{
#if OMBRIX_X86
    __builtin_cpu_init();
    switch (isa) {
    case Isa::Avx512Vbmi: return __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vbmi");
    case Isa::Avx512: return __builtin_cpu_supports("avx512bw");
    case Isa::Avx2: return __builtin_cpu_supports("avx2");
    case Isa::Portable: return true;
    }
#endif
    return isa == Isa::Portable;
}

struct Kernels {
    Isa isa = Isa::Portable;
    void (*map)(std::uint8_t*, std::size_t, const std::uint8_t*) = MapBytesPortable;
    void (*copy)(std::uint8_t*, const std::uint8_t*, std::size_t, std::uint8_t) = CopyTransparentPortable;
    void (*expand)(std::uint32_t*, const std::uint8_t*, std::ptrdiff_t, std::size_t, std::size_t,
                   const std::uint32_t*) = EachRow<ExpandIndicesPortable>;
    std::uint8_t (*nearest)(const std::int16_t*, const std::int16_t*, const std::int16_t*, std::int32_t, std::int32_t,
                            std::int32_t) = NearestColorPortable;
};

Kernels KernelsFor(Isa isa)
{
    Kernels k;
    k.isa = isa;
#if OMBRIX_X86
    if (isa == Isa::Avx2) {
        k.map = MapBytesAvx2;
        k.copy = CopyTransparentAvx2;
        k.expand = EachRow<ExpandIndicesAvx2>;
        k.nearest = NearestColorAvx2;
    } else if (isa == Isa::Avx512 || isa == Isa::Avx512Vbmi) {
        k.map = isa == Isa::Avx512Vbmi ? MapBytesVbmi : MapBytesAvx512;
        k.copy = CopyTransparentAvx512;
        k.expand = isa == Isa::Avx512Vbmi ? ExpandRowsVbmi : EachRow<ExpandIndicesAvx512>;
        k.nearest = NearestColorAvx512;
    }
#endif
    return k;
}

// Mapping of this many bytes or more is shared with the helper threads:
// waking a helper costs about as much as mapping a few kilobytes.
constexpr std::size_t kShareFromBytes = 256 * 1024;

Kernels& Active()
{
    static Kernels active = KernelsFor(Supports(Isa::Avx512Vbmi) ? Isa::Avx512Vbmi
                                       : Supports(Isa::Avx512)  ? Isa::Avx512
                                       : Supports(Isa::Avx2)  ? Isa::Avx2
                                                              : Isa::Portable);
    return active;
}

}  // namespace

Isa ActiveIsa()
{
    return Active().isa;
}

bool SetIsa(Isa isa)
{
    if (!Supports(isa))
        return false;
    Active() = KernelsFor(isa);
    return true;
}

void MapBytes(std::uint8_t* bytes, std::size_t count, const std::uint8_t* map)
{
    const auto kernel = Active().map;
    if (count < kShareFromBytes)
        return kernel(bytes, count, map);
    CHelperThreads::Shared().Run((count + kPieceBytes - 1) / kPieceBytes, [&](std::size_t piece) {
        const std::size_t begin = piece * kPieceBytes;
        kernel(bytes + begin, std::min(kPieceBytes, count - begin), map);
    });
}

void CopyTransparent(std::uint8_t* dst, const std::uint8_t* src, std::size_t count, std::uint8_t transparent)
{
    Active().copy(dst, src, count, transparent);
}

std::uint8_t NearestColor(const std::int16_t* red, const std::int16_t* green, const std::int16_t* blue,
                          std::int32_t r, std::int32_t g, std::int32_t b)
{
    return Active().nearest(red, green, blue, r, g, b);
}

void ExpandIndices(std::uint32_t* dst, const std::uint8_t* src, std::size_t count, const std::uint32_t* table)
{
    Active().expand(dst, src, 0, count, 1, table);
}

std::size_t RowsPerPiece(std::size_t width)
{
    return std::max<std::size_t>(1, kPieceBytes / (4 * std::max<std::size_t>(width, 1)));
}

void ExpandRows(std::uint32_t* dst, const std::uint8_t* src, std::ptrdiff_t srcStride, std::size_t width,
                std::size_t rows, const std::uint32_t* table)
{
    const auto kernel = Active().expand;
    const std::size_t rowsPerPiece = RowsPerPiece(width);
    if (width == 0 || rows < 2 * rowsPerPiece)
        return kernel(dst, src, srcStride, width, rows, table);
    CHelperThreads::Shared().Run((rows + rowsPerPiece - 1) / rowsPerPiece, [&](std::size_t piece) {
        const std::size_t first = piece * rowsPerPiece;
        kernel(dst + first * width, src + std::ptrdiff_t(first) * srcStride, srcStride, width,
               std::min(rowsPerPiece, rows - first), table);
    });
}

}  // namespace pixels
