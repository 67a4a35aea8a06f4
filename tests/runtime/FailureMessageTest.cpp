// The player's text for every kind of failure the model reports. The
// player opens its data file and its archive by their bare names; the
// file a failure names tells which of the two failed.

#include "runtime/FailureMessage.h"

#include <gtest/gtest.h>

using namespace runtime;

namespace {

// Expected when a failure naming the data file, or naming no file at all, says that bytes were
// there but did not make a usable document.
const std::string kDataFileWrong = "Failed to load Ombrix Data File.";
// Expected when the data file could not be opened or read in the first place. The test compares
// whole strings, so this must match MessageFor's text letter by letter.
const std::string kDataFileUnreadable = "Failed Initializiation";
// Shared by the archive's open, read and damage failures and by the kinds that have no text of
// their own, such as CannotWrite, even when that one names the data file.
const std::string kArchiveFailed = "Ombrix failed to load properly.";

struct MessageCase {
    const char* name;
    Failure failure;
    std::string text;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// parameter's raw bytes.
void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }

class RuntimeFailureMessage : public ::testing::TestWithParam<MessageCase> {};

TEST_P(RuntimeFailureMessage, KindAndFileGiveTheText)
{
    EXPECT_EQ(MessageFor(GetParam().failure), GetParam().text);
}

// The same kind appears with both files to show that the name picks the text: CannotOpen gives
// kDataFileUnreadable for "Ombrix.dat" but kArchiveFailed for "Ombrix.omr". One archive case
// carries a folder in front of its name and still counts as the archive. The last lambda turns
// each case's name into part of the test's name, so names must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RuntimeFailureMessage,
    ::testing::Values(
        MessageCase{"DataFileMissing", failure::CannotOpen{"Ombrix.dat"}, kDataFileUnreadable},
        MessageCase{"DataFileUnreadable", failure::CannotRead{"Ombrix.dat", "Is a directory"},
                    kDataFileUnreadable},
        MessageCase{"DataFileNotADocument", failure::NotADocument{"Ombrix.dat"}, kDataFileWrong},
        MessageCase{"DataFileDamaged", failure::Damaged{"Ombrix.dat", "the file ends early", 300},
                    kDataFileWrong},
        MessageCase{"UnnamedBytesDamaged", failure::Damaged{"", "the file ends early", 300}, kDataFileWrong},
        MessageCase{"ArchiveMissing", failure::CannotOpen{"Ombrix.omr"}, kArchiveFailed},
        MessageCase{"ArchiveUnreadable", failure::CannotRead{"/media/cd/Ombrix.omr", "Input/output error"},
                    kArchiveFailed},
        MessageCase{"ArchiveDamaged", failure::Damaged{"Ombrix.omr", "an entry outside the file", 260},
                    kArchiveFailed},
        MessageCase{"NotAnArchive", failure::NotAnArchive{"Ombrix.omr"},
                    "Error: Could not read archive header.  Make sure that\nthis is a valid Ombrix Resource Archive."},
        MessageCase{"ArchiveBitmapBad", failure::ArchiveBitmapBad{"pic.bmp"},
                    "Ombrix located this resource in the archive but was\nunable to recover it.pic.bmp"},
        MessageCase{"ArchiveWave", failure::WaveUnreadable{"s.wav"}, kArchiveFailed},
        // What only a build does: never met by the player, still a message.
        MessageCase{"CannotWrite", failure::CannotWrite{"Ombrix.dat", "Read-only file system"}, kArchiveFailed},
        MessageCase{"BitmapNotLoaded", failure::BitmapNotLoaded{"pic.bmp"}, kArchiveFailed},
        MessageCase{"StarterNotWritten", failure::StarterNotWritten{"assets", "Not a directory"}, kArchiveFailed},
        MessageCase{"DiscImageNotWritten", failure::DiscImageNotWritten{"Disc1.iso", "no xorriso"}, kArchiveFailed}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
