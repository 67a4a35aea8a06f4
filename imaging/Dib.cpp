#include "imaging/Dib.h"

#include "platform/core/ByteOrder.h"
#include "imaging/ConsolePalette.h"
#include "platform/core/DrawingContext.h"
#include "platform/core/File.h"
#include "platform/core/FileException.h"
#include "imaging/HelperThreads.h"
#include "imaging/PixelKernels.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

namespace {

using Block = std::unique_ptr<std::uint8_t[]>;

Block AllocateBlock(std::uint64_t bitsSize)
{
    return Block(new (std::nothrow) std::uint8_t[CDib::kBitsOffset + bitsSize]);
}

BITMAPFILEHEADER ParseFileHeader(const std::uint8_t* p)
{
    BITMAPFILEHEADER h;
    h.bfType = LoadLe16(p);
    h.bfSize = LoadLe32(p + 2);
    h.bfReserved1 = LoadLe16(p + 6);
    h.bfReserved2 = LoadLe16(p + 8);
    h.bfOffBits = LoadLe32(p + 10);
    return h;
}

BITMAPINFOHEADER ParseInfoHeader(const std::uint8_t* p)
{
    BITMAPINFOHEADER h;
    h.biSize = LoadLe32(p);
    h.biWidth = std::int32_t(LoadLe32(p + 4));
    h.biHeight = std::int32_t(LoadLe32(p + 8));
    h.biPlanes = LoadLe16(p + 12);
    h.biBitCount = LoadLe16(p + 14);
    h.biCompression = LoadLe32(p + 16);
    h.biSizeImage = LoadLe32(p + 20);
    h.biXPelsPerMeter = std::int32_t(LoadLe32(p + 24));
    h.biYPelsPerMeter = std::int32_t(LoadLe32(p + 28));
    h.biClrUsed = LoadLe32(p + 32);
    h.biClrImportant = LoadLe32(p + 36);
    return h;
}

// An OS/2 core header widened to the 40-byte form.
BITMAPINFOHEADER ParseCoreHeader(const std::uint8_t* p)
{
    BITMAPINFOHEADER h;
    h.biSize = BITMAPINFOHEADER::kSize;
    h.biWidth = LoadLe16(p + 4);
    h.biHeight = LoadLe16(p + 6);
    h.biPlanes = LoadLe16(p + 8);
    h.biBitCount = LoadLe16(p + 10);
    return h;
}

std::uint32_t ColorCountFor(std::uint16_t bitCount)
{
    switch (bitCount) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
    }
}

bool ReadExactly(CFile& file, void* buffer, std::size_t count)
{
    return file.Read(buffer, count) == count;
}

// Reads the colour table that follows the header into the block's table.
bool ReadColorTable(CFile& file, bool coreHeader, std::uint32_t colorCount, RGBQUAD* table)
{
    if (coreHeader) {
        std::uint8_t triples[256 * 3];
        if (!ReadExactly(file, triples, colorCount * 3))
            return false;
        for (std::uint32_t i = 0; i < colorCount; ++i)
            table[i] = RGBQUAD{triples[3 * i], triples[3 * i + 1], triples[3 * i + 2], 0};
        return true;
    }
    // The block holds 256 entries; a longer table is only required to be
    // present in the file, the entries past 256 are never used.
    const std::uint32_t kept = std::min<std::uint32_t>(colorCount, 256);
    if (!ReadExactly(file, table, kept * sizeof(RGBQUAD)))
        return false;
    const std::uint64_t skipped = std::uint64_t(colorCount - kept) * sizeof(RGBQUAD);
    return file.GetPosition() + skipped <= file.GetLength();
}

// Turns top-down rows into the bottom-up order the block keeps.
void FlipRows(std::uint8_t* bits, int rows, int stride)
{
    if (stride == 0)
        return;  // a picture without columns has nothing to turn over
    std::vector<std::uint8_t> line(static_cast<std::size_t>(stride));
    for (int top = 0, bottom = rows - 1; top < bottom; ++top, --bottom) {
        std::uint8_t* a = bits + std::size_t(top) * stride;
        std::uint8_t* b = bits + std::size_t(bottom) * stride;
        std::memcpy(line.data(), a, std::size_t(stride));
        std::memcpy(a, b, std::size_t(stride));
        std::memcpy(b, line.data(), std::size_t(stride));
    }
}

}  // namespace

bool CDib::Read(CFile& file, std::int64_t offset, std::int64_t length, std::optional<Failure>* failure)
{
    if (failure)
        failure->reset();
    if (ReadBlock(file, offset, length, failure))
        return true;
    if (failure && !*failure)
        *failure = failure::BitmapNotLoaded{file.GetFilePath()};
    return false;
}

bool CDib::Readable(CFile& file, std::int64_t offset, std::int64_t length)
{
    return CDib().ReadBlock(file, offset, length, nullptr, false);
}

bool CDib::ReadBlock(CFile& file, std::int64_t offset, std::int64_t /*length*/, std::optional<Failure>* failure,
                     bool map)
{
    if (m_pBlock)
        return false;
    const std::uint64_t start = offset > 0 ? std::uint64_t(offset) : 0;
    if (offset > 0)
        file.Seek(offset, CFile::SeekFrom::Begin);

    std::uint8_t raw[BITMAPINFOHEADER::kSize];
    if (!ReadExactly(file, raw, BITMAPFILEHEADER::kSize))
        return false;
    const BITMAPFILEHEADER fileHeader = ParseFileHeader(raw);
    if (fileHeader.bfType != kBitmapFileType)
        return false;
    if (!ReadExactly(file, raw, BITMAPINFOHEADER::kSize))
        return false;

    BITMAPINFOHEADER header;
    const std::uint32_t headerSize = LoadLe32(raw);
    if (headerSize == BITMAPINFOHEADER::kSize) {
        header = ParseInfoHeader(raw);
    } else if (headerSize == BITMAPCOREHEADER::kSize) {
        file.Seek(std::int64_t(start) + BITMAPFILEHEADER::kSize, CFile::SeekFrom::Begin);
        if (!ReadExactly(file, raw, BITMAPCOREHEADER::kSize))
            return false;
        header = ParseCoreHeader(raw);
    } else {
        return false;
    }
    const bool coreHeader = headerSize == BITMAPCOREHEADER::kSize;

    std::uint32_t colorCount = ColorCountFor(header.biBitCount);
    if (!coreHeader && header.biClrUsed != 0)
        colorCount = header.biClrUsed;
    header.biClrUsed = 256;

    // The header's sizes are not trusted: the bits must lie in the file
    // before anything is allocated for them.
    const std::uint32_t bitsSize = fileHeader.bfSize - fileHeader.bfOffBits;
    const std::uint64_t bitsStart = start + fileHeader.bfOffBits;
    const std::uint64_t fileLength = file.GetLength();
    if (bitsStart > fileLength || bitsSize > fileLength - bitsStart)
        return false;

    Block block = AllocateBlock(bitsSize);
    if (!block)
        return false;
    std::memcpy(block.get(), &header, kHeaderSize);
    auto* table = reinterpret_cast<RGBQUAD*>(block.get() + kHeaderSize);
    std::fill_n(table, 256, RGBQUAD{});
    if (!ReadColorTable(file, coreHeader, colorCount, table))
        return false;

    file.Seek(std::int64_t(bitsStart), CFile::SeekFrom::Begin);
    if (!ReadExactly(file, block.get() + kBitsOffset, bitsSize))
        return false;

    if (header.biBitCount != 8) {
        if (failure)
            *failure = failure::BitmapColorLayout{header.biBitCount};
        return false;
    }
    if (header.biCompression != BI_RGB) {
        if (failure)
            *failure = failure::BitmapCompressed{};
        return false;
    }

    // Every row the header promises must be there, and the sizes must be
    // ones the pixel addressing can handle.
    if (header.biWidth < 0 || header.biHeight == INT_MIN)
        return false;
    const int rows = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    const std::uint64_t stride = std::uint64_t(header.biWidth + 3ULL) & ~3ULL;
    if (stride > std::uint64_t(INT_MAX) || stride * std::uint64_t(rows) > bitsSize)
        return false;
    if (header.biHeight < 0) {
        FlipRows(block.get() + kBitsOffset, rows, int(stride));
        reinterpret_cast<BITMAPINFOHEADER*>(block.get())->biHeight = rows;
    }

    m_pBlock = std::move(block);
    if (map)
        MapToPalette(&CConsolePalette::Console());
    return true;
}

bool CDib::LoadFromFile(const std::string& path, std::optional<Failure>* failure)
{
    try {
        CFile file;
        if (file.Open(path, CFile::Mode::Read))
            return Read(file, 0, -1, failure);
    } catch (const CFileException&) {
        m_pBlock.reset();
    }
    if (failure)
        *failure = failure::BitmapNotLoaded{path};
    return false;
}

bool CDib::MapToPalette(const CConsolePalette* palette)
{
    if (!palette)
        return false;
    if (!m_pBlock)
        return true;
    RGBQUAD* table = ColorTable();
    std::uint8_t map[256];
    bool identity = true;
    for (int i = 0; i < 256; ++i) {
        map[i] = palette->GetNearestPaletteIndex(RGB(table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue));
        identity = identity && map[i] == i;
    }
    // A picture already in palette order (every picture after its first
    // mapping) keeps its bytes; the pass over them would change nothing.
    if (!identity)
        pixels::MapBytes(GetBits(), std::size_t(GetStride()) * std::size_t(GetHeight()), map);
    PALETTEENTRY entries[256];
    palette->GetPaletteEntries(0, 256, entries);
    for (int i = 0; i < 256; ++i) {
        table[i].rgbRed = entries[i].peRed;
        table[i].rgbGreen = entries[i].peGreen;
        table[i].rgbBlue = entries[i].peBlue;
    }
    return true;
}

bool CDib::CreateBlank(int width, int height)
{
    m_pBlock.reset();
    if (width < 0 || height < 0 || width > INT_MAX - 3)
        return false;
    Block block = AllocateBlock(std::uint64_t(StrideFor(width)) * std::uint64_t(height));
    if (!block)
        return false;
    BITMAPINFOHEADER header;
    header.biSize = kHeaderSize;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = 8;
    std::memcpy(block.get(), &header, kHeaderSize);
    std::memcpy(block.get() + kHeaderSize, CConsolePalette::Console().GetColorTable(), kColorTableSize);
    m_pBlock = std::move(block);
    return true;
}

void CDib::Fill(int width, int rows, COLORREF color)
{
    if (!m_pBlock)
        return;
    const std::uint8_t index = CConsolePalette::Console().GetNearestPaletteIndex(color);
    width = std::clamp(width, 0, GetWidth());
    rows = std::clamp(rows, 0, GetHeight());
    for (int y = 0; y < rows; ++y)
        std::memset(GetPixelAddress(0, y), index, std::size_t(width));
}

void CDib::Compose(CDib& destination, int x, int y, int width, int height, int sourceX, int sourceY,
                   bool transparent) const
{
    if (width <= 0 || height <= 0 || !m_pBlock || !destination.m_pBlock)
        return;
    // Clip in 64 bits so that no placement can overflow: to the destination,
    // and to the source too, so that a rectangle reaching past the source
    // never reads outside it.
    const std::int64_t dx = std::int64_t(x) - sourceX, dy = std::int64_t(y) - sourceY;
    const std::int64_t left = std::max<std::int64_t>({x, 0, dx});
    const std::int64_t top = std::max<std::int64_t>({y, 0, dy});
    const std::int64_t right = std::min<std::int64_t>({std::int64_t(x) + width, destination.GetWidth(), dx + GetWidth()});
    const std::int64_t bottom = std::min<std::int64_t>({std::int64_t(y) + height, destination.GetHeight(), dy + GetHeight()});
    if (right <= left || bottom <= top)
        return;

    const std::size_t count = std::size_t(right - left);
    const std::uint8_t key = GetPixelValue(0, 0);
    // Full rows of images of the same stride lie end to end in both: one
    // block copy (or one pass) for all of them.
    if (count == std::size_t(GetStride()) && GetStride() == destination.GetStride()) {
        std::uint8_t* to = destination.GetPixelAddress(int(left), int(bottom - 1));
        const std::uint8_t* from = GetPixelAddress(int(left - dx), int(bottom - 1 - dy));
        const std::size_t bytes = count * std::size_t(bottom - top);
        if (transparent)
            pixels::CopyTransparent(to, from, bytes, key);
        else
            std::memcpy(to, from, bytes);
        return;
    }
    // Rows are bottom-up in memory: start at the bottom row of the clipped
    // rectangle and step forward one stride per row in both images.
    for (std::int64_t row = bottom - 1; row >= top; --row) {
        std::uint8_t* to = destination.GetPixelAddress(int(left), int(row));
        const std::uint8_t* from = GetPixelAddress(int(left - dx), int(row - dy));
        if (transparent)
            pixels::CopyTransparent(to, from, count, key);
        else
            std::memcpy(to, from, count);
    }
}

int CDib::Draw(CDrawingContext& dc, int x, int y) const
{
    return Draw(dc, x, y, {0, 0, GetWidth(), GetHeight()});
}

int CDib::Draw(CDrawingContext& dc, int x, int y, const RECT& part) const
{
    if (!m_pBlock)
        return 0;
    const RECT r = IntersectRects(part, {0, 0, GetWidth(), GetHeight()});
    if (r.IsEmpty())
        return 0;
    const int width = r.Width(), height = r.Height();
    std::uint32_t table[256];
    const RGBQUAD* colors = GetColorTable();
    for (int i = 0; i < 256; ++i)
        table[i] = 0xFF000000u | (std::uint32_t(colors[i].rgbRed) << 16) | (std::uint32_t(colors[i].rgbGreen) << 8) |
                   colors[i].rgbBlue;
    // Expanded and drawn a band of rows at a time: a band stays in the
    // caches from its expansion to its drawing, where a whole frame's
    // expansion (four bytes a pixel) would go out to memory and be read
    // back. A band is a piece of rows for each thread that can expand it
    // (the helper threads share it). One scratch band per thread, kept
    // between paints: a paint then allocates nothing.
    const std::size_t pieceRows = pixels::RowsPerPiece(std::size_t(width));
    const int bandRows =
        int(std::min(std::size_t(height), pieceRows * (1 + CHelperThreads::Shared().Helpers())));
    thread_local std::vector<std::uint32_t> scratch;
    scratch.resize(std::size_t(width) * std::size_t(bandRows));
    for (int top = 0; top < height; top += bandRows) {
        const int rows = std::min(bandRows, height - top);
        // Rows are bottom-up in memory: the band's top row is its last.
        pixels::ExpandRows(scratch.data(), GetPixelAddress(r.left, r.top + top), -std::ptrdiff_t(GetStride()),
                           std::size_t(width), std::size_t(rows), table);
        if (dc.DrawImage(x + r.left, y + r.top + top, width, rows, scratch.data(), width) != rows)
            return 0;
    }
    return height;
}

const BITMAPINFOHEADER* CDib::GetBitmapInfo() const
{
    return m_pBlock ? reinterpret_cast<const BITMAPINFOHEADER*>(m_pBlock.get()) : nullptr;
}


const RGBQUAD* CDib::GetColorTable() const
{
    return m_pBlock ? reinterpret_cast<const RGBQUAD*>(m_pBlock.get() + kHeaderSize) : nullptr;
}

RGBQUAD* CDib::ColorTable()
{
    return reinterpret_cast<RGBQUAD*>(m_pBlock.get() + kHeaderSize);
}

int CDib::GetWidth() const
{
    return m_pBlock ? GetBitmapInfo()->biWidth : 0;
}

int CDib::GetHeight() const
{
    return m_pBlock ? GetBitmapInfo()->biHeight : 0;
}

std::uint8_t* CDib::GetPixelAddress(int x, int y)
{
    return const_cast<std::uint8_t*>(std::as_const(*this).GetPixelAddress(x, y));
}

const std::uint8_t* CDib::GetPixelAddress(int x, int y) const
{
    if (!m_pBlock || x < 0 || x >= GetWidth() || y < 0 || y >= GetHeight())
        return nullptr;
    return GetBits() + std::size_t(GetHeight() - y - 1) * std::size_t(GetStride()) + std::size_t(x);
}

std::uint8_t CDib::GetPixelValue(int x, int y) const
{
    const std::uint8_t* p = GetPixelAddress(x, y);
    return p ? *p : 0;
}
