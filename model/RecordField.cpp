/*
 * Turns a field into its name for messages, and a length outside its limit into a phrase giving
 * the name, the length and the limit. Names sit in a constant table indexed by the field's own
 * value, so a lookup needs no search. A compile-time check keeps table and enumeration in step.
 */
#include "model/RecordField.h"

#include <array>
#include <cstddef>

namespace {

struct FieldEntry {
    RecordField field;
    const char* name;
};

// In the order of the enumeration: the index is the field.
constexpr std::array kFields = {
    FieldEntry{RecordField::kDefaultTitle, "default frame title"},
    FieldEntry{RecordField::kStartupSound, "startup sound"},
    FieldEntry{RecordField::kDefaultBackground, "default background"},
    FieldEntry{RecordField::kBuildFolder, "build folder"},
    FieldEntry{RecordField::kArchivePath, "archive path"},
    FieldEntry{RecordField::kProgramFolder, "program folder"},
    FieldEntry{RecordField::kProgramName, "program name"},
    FieldEntry{RecordField::kDataFilePath, "data file path"},
    FieldEntry{RecordField::kFrameName, "frame name"},
    FieldEntry{RecordField::kFrameTitle, "frame title"},
    FieldEntry{RecordField::kFrameSound, "frame sound"},
    FieldEntry{RecordField::kFrameBackground, "frame background"},
    FieldEntry{RecordField::kText, "text"},
    FieldEntry{RecordField::kImage, "image"},
    FieldEntry{RecordField::kHiliteImage, "hilite image"},
    FieldEntry{RecordField::kLinkTarget, "link target"},
    FieldEntry{RecordField::kLinkFirstTitle, "link first window title"},
    FieldEntry{RecordField::kLinkSecondTitle, "link second window title"},
    FieldEntry{RecordField::kLinkCommandLine, "link command line"},
    FieldEntry{RecordField::kLinkUrl, "link web address"},
    FieldEntry{RecordField::kLinkOverSound, "mouse-over sound"},
    FieldEntry{RecordField::kLinkClickSound, "click sound"},
    FieldEntry{RecordField::kArchiveEntryName, "archive entry name"},
};

constexpr bool InEnumerationOrder()
{
    for (std::size_t i = 0; i < kFields.size(); ++i)
        if (std::size_t(kFields[i].field) != i)
            return false;
    // The loop alone would pass a table that lacks its last entries; comparing with the last
    // enumerator catches that. A field added after kArchiveEntryName must replace it here.
    return std::size_t(RecordField::kArchiveEntryName) + 1 == kFields.size();
}
static_assert(InEnumerationOrder(), "one entry per field, in the enumeration's order");

const FieldEntry& Entry(RecordField field)
{
    // The index is not checked, so field must be one of the enumerators.
    return kFields[std::size_t(field)];
}

}  // namespace

const char* FieldName(RecordField field)
{
    return Entry(field).name;
}

// The length is signed and 64 bits wide, so a negative count from a reader prints as it was read:
// -1 gives "of -1 bytes".
std::string FieldLengthText(RecordField field, std::int64_t length)
{
    return std::string(FieldName(field)) + " of " + std::to_string(length) + " bytes (at most " +
           std::to_string(FieldLimit(field)) + " allowed)";
}
