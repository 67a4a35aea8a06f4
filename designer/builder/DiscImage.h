#pragma once

#include <cstddef>
#include <string>

namespace designer {

// An ISO 9660 image of a console folder, written by xorriso: Rock Ridge
// keeps the files' permissions (the program stays executable) and long
// names, Joliet gives Windows its long names.
class CDiscImage {
public:
    // The longest volume label ISO 9660 keeps, in bytes.
    static constexpr std::size_t kLabelLength = 32;

    // Writes image from folder with the volume label (cut to
    // kLabelLength bytes, at a UTF-8 character's boundary). An image
    // already there is replaced only once the new one is whole. Throws
    // CFailureError with DiscImageNotWritten.
    static void Write(const std::string& folder, const std::string& image, const std::string& label);

    // The volume label for a title: its first kLabelLength bytes.
    static std::string Label(const std::string& title);

    // Where Build Console puts the image of a console folder: beside it,
    // under the folder's name with ".iso" ("/b/Disc1/" gives "/b/Disc1.iso").
    static std::string BesideFolder(const std::string& folder);
};

}  // namespace designer
