#pragma once

#include <cstdint>
#include <span>

// Reads every record of a document without making anything of it: what a
// read would refuse is known before the project it would replace goes.
class CDocumentCheck {
public:
    // Raises what CDocumentFormat::Parse raises for the same bytes
    // (CHeaderMismatch, CFormatError naming no file) and returns the
    // document's first frame.
    static std::int16_t Check(std::span<const std::uint8_t> bytes);
};
