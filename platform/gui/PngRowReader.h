#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CArrivingRows;

// Reads a PNG file a row at a time, so that the rows can be converted
// while the rest are still being read (QImageReader gives the picture only
// when it is whole). Pictures of every kind come as straight RGBA; an
// interlaced picture, whose rows are not whole until the last pass, is
// not read here.
class CPngRowReader {
public:
    explicit CPngRowReader(const std::string& path);
    ~CPngRowReader();
    CPngRowReader(const CPngRowReader&) = delete;
    CPngRowReader& operator=(const CPngRowReader&) = delete;

    // Whether the header was read and the rows can be read here.
    bool IsOpen() const { return m_open; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // Reads every row into pixels (Height() rows, stride bytes apart, four
    // bytes a pixel), telling rows of each as it comes. False, rows told of
    // the failure, when the file is damaged.
    bool Read(std::uint8_t* pixels, std::ptrdiff_t stride, CArrivingRows& rows);

private:
    struct Png;
    Png* m_png = nullptr;
    bool m_open = false;
    int m_width = 0, m_height = 0;
};
