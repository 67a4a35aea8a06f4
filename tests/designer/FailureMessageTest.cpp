// The designer's message for every kind of failure the model reports: its
// number (omtool prints it), its inserts and the text the user reads.

#include "designer/builder/FailureMessage.h"

#include <gtest/gtest.h>

using namespace designer;

namespace {

// One failure with everything its message must give. A row holds the whole text, line breaks
// included, so a change in the wording or in an insert shows up here.
struct MessageCase {
    const char* name;
    // Any of the model's failure kinds fits in here; the row's value decides which message is
    // chosen and what is inserted into it.
    Failure failure;
    // Several kinds may share a number: a file that cannot be opened and one that cannot be read
    // both give 61256. The number alone therefore does not tell the kinds apart.
    int id;
    std::string text;
};

// GoogleTest finds this by its argument's type and prints the row's name when a case fails,
// instead of the bytes of the struct.
void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }

// Needs no application and no fixture: a message is made from the failure alone.
class DesignerFailureMessage : public ::testing::TestWithParam<MessageCase> {};

TEST_P(DesignerFailureMessage, KindGivesItsText)
{
    const MessageCase& c = GetParam();
    // Goes in two stages: MessageFor picks the number and the inserts for the kind, and Text()
    // then puts them together into what is read.
    const BuildMessage message = MessageFor(c.failure);
    // Checked apart from the text, so that a right wording under a wrong number still fails, and
    // the other way round.
    EXPECT_EQ(message.id, c.id);
    EXPECT_EQ(message.Text(), c.text);
}

// A reason goes on a line of its own and, where there is none, leaves no empty line behind:
// compare the two CannotWrite rows. The reason for CannotRead is not shown. Damaged gives the
// byte, 300, but not the file's name. FieldTooLong gives the length and the limit, 300 and 255.
// For a bitmap the bits per pixel choose the middle sentence: 24 and 16 are called True Color, 4
// and 1 are called 16 color or less. ArchiveBitmapBad puts the name directly after the full stop,
// with no space.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DesignerFailureMessage,
    ::testing::Values(
        MessageCase{"CannotOpen", failure::CannotOpen{"/p/a.omd"}, 61256, "Failed to open the file: /p/a.omd"},
        MessageCase{"CannotRead", failure::CannotRead{"/p/a.omd", "Is a directory"}, 61256,
                    "Failed to open the file: /p/a.omd"},
        MessageCase{"CannotWrite", failure::CannotWrite{"/p/a.omd", "No space left on device"}, 61257,
                    "Failed to save file: /p/a.omd\nNo space left on device"},
        MessageCase{"CannotWriteForNoSaidReason", failure::CannotWrite{"/p/a.omd"}, 61257,
                    "Failed to save file: /p/a.omd"},
        MessageCase{"NotADocument", failure::NotADocument{"/p/a.omd"}, 61307,
                    "Error Loading Ombrix Project: Incompatible Project File"},
        MessageCase{"Damaged", failure::Damaged{"/p/a.omd", "the file ends early", 300}, 61364,
                    "Error Loading Ombrix Project: The project file is damaged (the file ends early at byte 300)."},
        MessageCase{"DamagedOfUnnamedBytes", failure::Damaged{"", "an object of unknown type 7", 1234}, 61364,
                    "Error Loading Ombrix Project: The project file is damaged (an object of unknown type 7 at byte "
                    "1234)."},
        MessageCase{"FieldTooLong", failure::FieldTooLong{"/p/a.omd", "frame title", 300, 255}, 61366,
                    "Failed to save file: /p/a.omd\nA text or file name is longer than a project file can hold "
                    "(frame title: 300 bytes, at most 255)."},
        MessageCase{"TrueColor", failure::BitmapColorLayout{24}, 61330,
                    "Ombrix currently supports 256 color (8 bit) bitmaps.\nThis image has a True Color (greater than "
                    "256) color layout.\nTo use this bitmap, open it in an image editor, such as Microsoft\nPaint, and "
                    "Save the image as a 256 color bitmap."},
        MessageCase{"SixteenBits", failure::BitmapColorLayout{16}, 61330,
                    "Ombrix currently supports 256 color (8 bit) bitmaps.\nThis image has a True Color (greater than "
                    "256) color layout.\nTo use this bitmap, open it in an image editor, such as Microsoft\nPaint, and "
                    "Save the image as a 256 color bitmap."},
        MessageCase{"FourBits", failure::BitmapColorLayout{4}, 61330,
                    "Ombrix currently supports 256 color (8 bit) bitmaps.\nThis image has a 16 color or less color "
                    "layout.\nTo use this bitmap, open it in an image editor, such as Microsoft\nPaint, and Save the "
                    "image as a 256 color bitmap."},
        MessageCase{"OneBit", failure::BitmapColorLayout{1}, 61330,
                    "Ombrix currently supports 256 color (8 bit) bitmaps.\nThis image has a 16 color or less color "
                    "layout.\nTo use this bitmap, open it in an image editor, such as Microsoft\nPaint, and Save the "
                    "image as a 256 color bitmap."},
        MessageCase{"Compressed", failure::BitmapCompressed{}, 61334,
                    "Ombrix currently does not support Compressed (RLE) bitmaps.\nTo use this image, open it in an "
                    "image editor and\nsave it without using compression."},
        MessageCase{"BitmapNotLoaded", failure::BitmapNotLoaded{"/p/pic.bmp"}, 61349,
                    "Failed to load image: /p/pic.bmp"},
        MessageCase{"BitmapNotReadable", failure::BitmapNotLoaded{"/p/pic.bmp", "Permission denied"}, 61349,
                    "Failed to load image: /p/pic.bmp\nPermission denied"},
        MessageCase{"NotAnArchive", failure::NotAnArchive{"/p/Ombrix.omr"}, 61328,
                    "Error: Could not read archive header.  Make sure that\nthis is a valid Ombrix Resource Archive."},
        MessageCase{"ArchiveBitmapBad", failure::ArchiveBitmapBad{"pic.bmp"}, 61332,
                    "Ombrix located this resource in the archive but was\nunable to recover it.pic.bmp"},
        MessageCase{"WaveNotPlayable", failure::WaveUnreadable{"/p/s.wav", ""}, 61296,
                    "An error occurred reading wav file: /p/s.wav\nThe file is probably an invalid .wav file. Ombrix "
                    "cannot be built until this\nproblem is fixed."},
        MessageCase{"WaveUnreadable", failure::WaveUnreadable{"/p/s.wav", "No such file or directory"}, 61296,
                    "An error occurred reading wav file: /p/s.wav\nThe file is probably an invalid .wav file. Ombrix "
                    "cannot be built until this\nproblem is fixed.\nNo such file or directory"},
        MessageCase{"StarterNotWritten", failure::StarterNotWritten{"/d/Sample/assets", "Not a directory"}, 61484,
                    "Could not write /d/Sample/assets: Not a directory"},
        MessageCase{"DiscImageNotWritten", failure::DiscImageNotWritten{"/b/Disc1.iso", "xorriso could not write it"},
                    61391, "The disc image /b/Disc1.iso could not be written:\nxorriso could not write it"}),
    [](const auto& info) { return std::string(info.param.name); });

// A failure with empty fields (never made by the model) still gives its
// message, with the inserts empty.
TEST(DesignerFailureMessageEdge, MissingInsertsAreEmpty)
{
    // The text ends with the colon and the space before the missing name, and no second line is
    // started for the missing reason.
    EXPECT_EQ(MessageFor(failure::BitmapNotLoaded{}).Text(), "Failed to load image: ");
    // Only the number is compared: the wording depends on the bits per pixel, which this failure
    // leaves at their default.
    EXPECT_EQ(MessageFor(failure::BitmapColorLayout{}).id, 61330);
}

}  // namespace
