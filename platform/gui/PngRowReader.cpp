#include "platform/gui/PngRowReader.h"

#include "imaging/ArrivingRows.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>

// libpng reports a damaged file by a long jump back to the setjmp of the
// call that met it; nothing with a destructor lives between the two.
struct CPngRowReader::Png {
    std::FILE* file = nullptr;
    png_structp read = nullptr;
    png_infop info = nullptr;
};

namespace {

void Failed(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void Warned(png_structp, png_const_charp) {}

}  // namespace

CPngRowReader::CPngRowReader(const std::string& path) : m_png(new Png)
{
    Png& p = *m_png;
    p.file = std::fopen(path.c_str(), "rb");
    if (!p.file)
        return;
    p.read = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Failed, Warned);
    if (!p.read)
        return;
    p.info = png_create_info_struct(p.read);
    if (!p.info)
        return;
    if (setjmp(png_jmpbuf(p.read)))
        return;
    png_init_io(p.read, p.file);
    png_read_info(p.read, p.info);
    if (png_get_interlace_type(p.read, p.info) != PNG_INTERLACE_NONE)
        return;
    const png_uint_32 width = png_get_image_width(p.read, p.info), height = png_get_image_height(p.read, p.info);
    // As QImageReader, which reads the rest, refuses pictures of more than
    // 256 MB.
    if (width == 0 || height == 0 || std::uint64_t(width) * height * 4 > 256u * 1024 * 1024)
        return;
    const int type = png_get_color_type(p.read, p.info);
    png_set_scale_16(p.read);
    if (type == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(p.read);
    if (type == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(p.read, p.info) < 8)
        png_set_expand_gray_1_2_4_to_8(p.read);
    if (png_get_valid(p.read, p.info, PNG_INFO_tRNS))
        png_set_tRNS_to_alpha(p.read);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(p.read);
    png_set_add_alpha(p.read, 0xFF, PNG_FILLER_AFTER);  // no effect where there is alpha already
    png_read_update_info(p.read, p.info);
    if (png_get_rowbytes(p.read, p.info) != std::size_t(width) * 4)
        return;
    m_width = int(width);
    m_height = int(height);
    m_open = true;
}

CPngRowReader::~CPngRowReader()
{
    if (m_png->read)
        png_destroy_read_struct(&m_png->read, m_png->info ? &m_png->info : nullptr, nullptr);
    if (m_png->file)
        std::fclose(m_png->file);
    delete m_png;
}

bool CPngRowReader::Read(std::uint8_t* pixels, std::ptrdiff_t stride, CArrivingRows& rows)
{
    if (!m_open) {
        rows.Fail();
        return false;
    }
    png_structp read = m_png->read;
    if (setjmp(png_jmpbuf(read))) {
        m_open = false;
        rows.Fail();
        return false;
    }
    // Told every few rows: each telling may wake the converter.
    constexpr int kTold = 8;
    for (int y = 0; y < m_height; ++y) {
        png_read_row(read, pixels + std::ptrdiff_t(y) * stride, nullptr);
        if ((y + 1) % kTold == 0)
            rows.Arrived(y + 1);
    }
    rows.Arrived(m_height);
    png_read_end(read, nullptr);
    return true;
}
