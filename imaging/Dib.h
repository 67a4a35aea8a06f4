#pragma once

#include "platform/core/BitmapTypes.h"
#include "platform/core/Color.h"
#include "platform/core/FailureError.h"
#include "platform/core/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class CConsolePalette;
class CDrawingContext;
class CFile;

// An 8-bit device-independent bitmap held as one block: the 40-byte header,
// a 256-entry colour table and the pixel rows, bottom-up, each row padded to
// a multiple of 4 bytes. Once loaded, every pixel byte is an index of the
// console palette and the colour table holds the console colours.
class CDib {
public:
    static constexpr int kHeaderSize = 40;
    static constexpr int kColorTableSize = 256 * 4;
    static constexpr int kBitsOffset = kHeaderSize + kColorTableSize;  // 1064

    CDib() = default;
    virtual ~CDib() = default;
    CDib(CDib&&) noexcept = default;
    CDib& operator=(CDib&&) noexcept = default;

    // Reads a bitmap file whose first byte lies at offset in file (0 for a
    // file of its own; the length is informational). Accepts 8-bit
    // uncompressed bitmaps with a 40- or 12-byte header; anything else is
    // refused, and failure (when given) gets why: BitmapColorLayout with
    // the bits per pixel, BitmapCompressed, or BitmapNotLoaded with the
    // file's path for what is no bitmap or a damaged one; it is emptied on
    // success. The image must hold no block. A system error while reading
    // raises CFileException; nothing is kept.
    bool Read(CFile& file, std::int64_t offset, std::int64_t length, std::optional<Failure>* failure = nullptr);
    // Whether Read would take the bitmap at offset in file: the same checks,
    // without the mapping of its pixels to the console palette (which
    // cannot fail), for one who only copies the file. Raises
    // CFileException as Read does.
    static bool Readable(CFile& file, std::int64_t offset, std::int64_t length);
    // Opens path and reads it; a file that cannot be opened or read is
    // BitmapNotLoaded {path}.
    bool LoadFromFile(const std::string& path, std::optional<Failure>* failure = nullptr);
    // Turns every pixel into the index of its nearest colour in the palette
    // and takes the palette's colours as the colour table. Null: false.
    bool MapToPalette(const CConsolePalette* palette);

    // A new image of the size, with the console colours and uncleared pixels.
    bool CreateBlank(int width, int height);
    // Writes the console index nearest to color into the first width bytes
    // of each of the top rows.
    void Fill(int width, int rows, COLORREF color);
    // Copies the rectangle (sourceX, sourceY, width, height) of this image
    // into destination at (x, y), clipped to it; with transparent, pixels
    // equal to this image's top-left pixel are skipped.
    void Compose(CDib& destination, int x, int y, int width, int height, int sourceX, int sourceY,
                 bool transparent) const;
    // Draws the image unscaled with its top-left corner at (x, y); returns
    // the number of rows drawn.
    int Draw(CDrawingContext& dc, int x, int y) const;
    // Only part of the bitmap (in its own coordinates, top-down), at the
    // place it has when the whole is drawn at x, y.
    int Draw(CDrawingContext& dc, int x, int y, const RECT& part) const;

    bool IsEmpty() const { return !m_pBlock; }
    void Release() { m_pBlock.reset(); }

    const BITMAPINFOHEADER* GetBitmapInfo() const;
    const RGBQUAD* GetColorTable() const;
    std::uint8_t* GetBits() { return m_pBlock.get() + kBitsOffset; }
    const std::uint8_t* GetBits() const { return m_pBlock.get() + kBitsOffset; }
    int GetStride() const { return StrideFor(GetWidth()); }
    std::uint8_t* GetPixelAddress(int x, int y);
    const std::uint8_t* GetPixelAddress(int x, int y) const;
    std::uint8_t GetPixelValue(int x, int y) const;
    int GetWidth() const;
    int GetHeight() const;

    static constexpr int StrideFor(int width) { return (width + 3) & ~3; }

private:
    // Read without its last step: false with failure untouched for what
    // is no bitmap or a damaged one; the pixels mapped to the console
    // palette when map says so.
    bool ReadBlock(CFile& file, std::int64_t offset, std::int64_t length, std::optional<Failure>* failure,
                   bool map = true);
    RGBQUAD* ColorTable();

    std::unique_ptr<std::uint8_t[]> m_pBlock;
};
