#pragma once

#include "tests/support/BmpFixture.h"
#include "imaging/ConsolePalette.h"
#include "platform/core/DrawingContext.h"
#include "platform/core/Font.h"
#include "tests/support/ObjectBuilder.h"
#include "tests/support/TempDir.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

// Makes folder the current one for its lifetime: names relative to a
// console's folder are opened from there.
class CScopedCurrentFolder {
public:
    explicit CScopedCurrentFolder(const std::filesystem::path& folder) : m_previous(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~CScopedCurrentFolder() { std::filesystem::current_path(m_previous); }
    CScopedCurrentFolder(const CScopedCurrentFolder&) = delete;
    CScopedCurrentFolder& operator=(const CScopedCurrentFolder&) = delete;

private:
    std::filesystem::path m_previous;
};

// A bitmap file of width x height in one console colour, with its top-left
// pixel in another (so transparency can be seen), written into dir.
inline std::string WriteBitmap(const CTempDir& dir, const std::string& name, int width, int height,
                               std::uint8_t index = 249, std::uint8_t corner = 255)
{
    const BmpFixture f = BmpFixture::Indexed8(width, height, ConsolePaletteEntries(), [&](int x, int y) {
        return x == 0 && y == 0 ? corner : index;
    });
    return dir.Write(name, f.Build());
}

inline LOGFONT TestFont(const char* face = "Arial", int height = -16)
{
    return build::Font(height, 400, face);
}

// Records what is drawn on it; text is measured as 8 x 10 pixels a
// character. Stands in for a window's paint surface.
class CRecordingContext : public CDrawingContext {
public:
    struct Text {
        std::string text;
        RECT rect;
        COLORREF color;
        const CFont* font;
    };

    int DrawImage(int, int, int, int height, const std::uint32_t*, std::ptrdiff_t) override { return height; }
    void FillSolidRect(const RECT&, COLORREF) override {}
    COLORREF SetTextColor(COLORREF color) override
    {
        const COLORREF previous = m_color;
        m_color = color;
        return previous;
    }
    COLORREF GetTextColor() const override { return m_color; }
    const CFont* SelectFont(const CFont* font) override
    {
        const CFont* previous = m_font;
        m_font = font;
        return previous;
    }
    RECT CalcTextRect(std::string_view text, const RECT& rect) override
    {
        return {rect.left, rect.top, rect.left + 8 * int(text.size()), rect.top + 10};
    }
    void DrawText(std::string_view text, const RECT& rect) override { texts.push_back({std::string(text), rect, m_color, m_font}); }
    void DrawRectOutline(const RECT& rect, LineStyle, COLORREF) override { outlines.push_back(rect); }
    void FillHatchedRect(const RECT& rect, COLORREF) override { hatches.push_back(rect); }

    std::vector<Text> texts;
    std::vector<RECT> outlines;
    std::vector<RECT> hatches;

private:
    COLORREF m_color = RGB(1, 2, 3);
    const CFont* m_font = nullptr;
};
