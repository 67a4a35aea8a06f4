#pragma once

#include <cstdint>
#include <cstring>

// A font description as stored in documents: 60 bytes, little-endian.
struct LOGFONT {
    std::int32_t lfHeight = 0;  // negative: character (em) height in pixels; positive: cell height
    std::int32_t lfWidth = 0;
    std::int32_t lfEscapement = 0;
    std::int32_t lfOrientation = 0;
    std::int32_t lfWeight = 0;  // 100 to 900; 400 normal, 700 bold
    std::uint8_t lfItalic = 0;
    std::uint8_t lfUnderline = 0;
    std::uint8_t lfStrikeOut = 0;
    std::uint8_t lfCharSet = 0;
    std::uint8_t lfOutPrecision = 0;
    std::uint8_t lfClipPrecision = 0;
    std::uint8_t lfQuality = 0;  // 3: drawn without antialiasing
    std::uint8_t lfPitchAndFamily = 0;
    char lfFaceName[32] = {};  // zero-terminated

    static constexpr int kSize = 60;
    static constexpr std::uint8_t kNonAntialiasedQuality = 3;

    friend bool operator==(const LOGFONT& a, const LOGFONT& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
};
static_assert(sizeof(LOGFONT) == LOGFONT::kSize, "held as stored");

// A font made from a LOGFONT. It reports back the LOGFONT it was made
// from, which is what documents store for it.
class CFont {
public:
    explicit CFont(const LOGFONT& logFont) : m_logFont(logFont) {}

    const LOGFONT& GetLogFont() const { return m_logFont; }

private:
    LOGFONT m_logFont;
};
