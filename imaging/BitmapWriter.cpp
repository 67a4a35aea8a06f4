/*
 * Lays out the whole file in memory, then opens the path and writes it in one call. Both public
 * writers share this route and differ only in open mode. The image must hold a block, since its
 * bytes are copied from there.
 */
#include "imaging/BitmapWriter.h"

#include "platform/core/BitmapTypes.h"
#include "platform/core/ByteOrder.h"
#include "imaging/Dib.h"
#include "platform/core/File.h"
#include "platform/core/FileException.h"

#include <cstdio>
#include <cstring>

namespace {

void Save(const CDib& dib, const std::string& path, CFile::Mode mode)
{
    const std::vector<std::uint8_t> bytes = CBitmapWriter::FileBytes(dib);
    // Opened outside the try, so a CreateNew refused by an existing file never reaches the remove
    // below.
    CFile file(path, mode);  // throws before anything is made
    try {
        file.Write(bytes.data(), bytes.size());
        file.Close();
    } catch (const CFileException&) {
        std::remove(path.c_str());  // a half-written picture is no picture
        throw;
    }
}

}  // namespace

std::vector<std::uint8_t> CBitmapWriter::FileBytes(const CDib& dib)
{
    // A 5x2 image has stride 8: 1064 + 16 = 1080 bytes here.
    const std::size_t block = std::size_t(CDib::kBitsOffset) + std::size_t(dib.GetStride()) * std::size_t(dib.GetHeight());
    std::vector<std::uint8_t> out(std::size_t(BITMAPFILEHEADER::kSize) + block);
    std::uint8_t* p = out.data();
    StoreLe16(p, kBitmapFileType);
    StoreLe32(p + 2, std::uint32_t(out.size()));
    StoreLe32(p + 6, 0);
    StoreLe32(p + 10, std::uint32_t(BITMAPFILEHEADER::kSize + CDib::kBitsOffset));
    std::memcpy(p + BITMAPFILEHEADER::kSize, dib.GetBitmapInfo(), block);
    return out;
}

void CBitmapWriter::WriteNew(const CDib& dib, const std::string& path)
{
    Save(dib, path, CFile::Mode::CreateNew);
}

void CBitmapWriter::Write(const CDib& dib, const std::string& path)
{
    Save(dib, path, CFile::Mode::CreateReplace);
}
