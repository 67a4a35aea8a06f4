#pragma once

#include "platform/core/Color.h"

#include <array>
#include <cstdint>

// The one fixed 256-entry palette that every console picture is drawn
// through. Pictures are converted to its indices when they are loaded, so
// that they combine byte by byte and always show its exact colours.
class CConsolePalette {
public:
    CConsolePalette() = default;

    // Fills the palette (once) with the console colours and their flags and
    // copies them into the colour table.
    void CreateConsolePalette();
    bool IsCreated() const { return m_bCreated; }

    // The colour table: the same 256 colours as blue, green, red, reserved 0.
    const RGBQUAD* GetColorTable() const { return m_colorTable.data(); }
    // The logical palette as built: version, entry count and the entries.
    const LOGPALETTE& GetLogPalette() const { return m_logPalette; }

    // Copies count entries from start; returns how many were copied.
    unsigned GetPaletteEntries(unsigned start, unsigned count, PALETTEENTRY* entries) const;
    // The index whose colour is nearest (squared distance in RGB); on a tie
    // the lowest index.
    std::uint8_t GetNearestPaletteIndex(COLORREF color) const;

    // The process's console palette, built on first use. The palette never
    // changes, so both programs share this one instance.
    static const CConsolePalette& Console();

    static constexpr std::uint16_t kVersion = 0x300;
    static constexpr int kEntries = 256;

private:
    LOGPALETTE m_logPalette{};
    std::array<RGBQUAD, kEntries> m_colorTable{};
    // The colours as (0xRRGGBB << 8 | index), sorted: an exact colour (the
    // usual case, for pictures made in console colours) is found by a
    // binary search instead of a scan of all 256.
    std::array<std::uint32_t, kEntries> m_sortedColors{};
    // Channels laid out apart so that the nearest-colour search vectorises.
    alignas(64) std::array<std::int16_t, kEntries> m_red{}, m_green{}, m_blue{};
    bool m_bCreated = false;
};
