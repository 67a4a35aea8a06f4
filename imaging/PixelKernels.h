#pragma once

#include <cstddef>
#include <cstdint>

// The inner loops of picture work, kept apart so that they can be tuned
// for the processor (and measured) without touching the bitmap logic.
namespace pixels {

// bytes[i] = map[bytes[i]] for count bytes.
void MapBytes(std::uint8_t* bytes, std::size_t count, const std::uint8_t* map);

// Copies count bytes from src to dst, skipping those equal to transparent.
void CopyTransparent(std::uint8_t* dst, const std::uint8_t* src, std::size_t count, std::uint8_t transparent);

// dst[i] = table[src[i]] for count pixels.
void ExpandIndices(std::uint32_t* dst, const std::uint8_t* src, std::size_t count, const std::uint32_t* table);

}  // namespace pixels
