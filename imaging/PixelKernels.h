#pragma once

#include <cstddef>
#include <cstdint>

// The inner loops of picture work, kept apart so that they can be tuned
// for the processor (and measured) without touching the bitmap logic.
namespace pixels {

// The instruction sets the loops are written for. The best one the
// processor has is used; tests switch between them to check each.
// Avx512 is AVX-512BW; Avx512Vbmi adds the byte permutes of AVX-512VBMI,
// used for the byte table lookup.
enum class Isa { Portable, Avx2, Avx512, Avx512Vbmi };
Isa ActiveIsa();
// Uses isa from now on; false (nothing changes) when the processor lacks it.
bool SetIsa(Isa isa);

// bytes[i] = map[bytes[i]] for count bytes.
void MapBytes(std::uint8_t* bytes, std::size_t count, const std::uint8_t* map);

// Copies count bytes from src to dst, skipping those equal to transparent.
void CopyTransparent(std::uint8_t* dst, const std::uint8_t* src, std::size_t count, std::uint8_t transparent);

// dst[i] = table[src[i]] for count pixels.
void ExpandIndices(std::uint32_t* dst, const std::uint8_t* src, std::size_t count, const std::uint32_t* table);
// Large pictures are mapped and expanded on the helper threads too, in
// pieces of about this many bytes written.
constexpr std::size_t kPieceBytes = 64 * 1024;
// The rows of width pixels in a piece of ExpandRows: at least one.
std::size_t RowsPerPiece(std::size_t width);

// ExpandIndices for rows rows of width pixels: row r is read from
// src + r * srcStride (negative for rows kept bottom-up) and written to
// dst + r * width. Shared with the helper threads from two pieces on.
void ExpandRows(std::uint32_t* dst, const std::uint8_t* src, std::ptrdiff_t srcStride, std::size_t width,
                std::size_t rows, const std::uint32_t* table);

// The index of the entry nearest to (r, g, b) among 256 colours given as
// separate channels (each 0 to 255, 32-byte aligned): smallest squared
// distance, the lowest index on a tie.
std::uint8_t NearestColor(const std::int16_t* red, const std::int16_t* green, const std::int16_t* blue,
                          std::int32_t r, std::int32_t g, std::int32_t b);

}  // namespace pixels
