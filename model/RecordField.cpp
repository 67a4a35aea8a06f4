#include "RecordField.h"

#include <array>
#include <cstddef>

namespace {

struct FieldEntry {
    RecordField field;
    std::int32_t limit;
    const char* name;
};

// In the order of the enumeration: the index is the field.
constexpr std::array kFields = {
    FieldEntry{RecordField::kDefaultTitle, kRecordNameLimit, "default frame title"},
    FieldEntry{RecordField::kStartupSound, kRecordNameLimit, "startup sound"},
    FieldEntry{RecordField::kDefaultBackground, kRecordNameLimit, "default background"},
    FieldEntry{RecordField::kBuildFolder, kRecordNameLimit, "build folder"},
    FieldEntry{RecordField::kArchivePath, kRecordNameLimit, "archive path"},
    FieldEntry{RecordField::kProgramFolder, kRecordNameLimit, "program folder"},
    FieldEntry{RecordField::kProgramName, kRecordNameLimit, "program name"},
    FieldEntry{RecordField::kDataFilePath, kRecordNameLimit, "data file path"},
    FieldEntry{RecordField::kFrameName, kRecordNameLimit, "frame name"},
    FieldEntry{RecordField::kFrameTitle, kRecordNameLimit, "frame title"},
    FieldEntry{RecordField::kFrameSound, kRecordNameLimit, "frame sound"},
    FieldEntry{RecordField::kFrameBackground, kRecordNameLimit, "frame background"},
    FieldEntry{RecordField::kText, kRecordTextLimit, "text"},
    FieldEntry{RecordField::kImage, kRecordNameLimit, "image"},
    FieldEntry{RecordField::kHiliteImage, kRecordNameLimit, "hilite image"},
    FieldEntry{RecordField::kLinkTarget, kRecordNameLimit, "link target"},
    FieldEntry{RecordField::kLinkFirstTitle, kRecordNameLimit, "link first window title"},
    FieldEntry{RecordField::kLinkSecondTitle, kRecordNameLimit, "link second window title"},
    FieldEntry{RecordField::kLinkCommandLine, kRecordNameLimit, "link command line"},
    FieldEntry{RecordField::kLinkUrl, kRecordNameLimit, "link web address"},
    FieldEntry{RecordField::kLinkOverSound, kRecordNameLimit, "mouse-over sound"},
    FieldEntry{RecordField::kLinkClickSound, kRecordNameLimit, "click sound"},
    FieldEntry{RecordField::kArchiveEntryName, kRecordNameLimit, "archive entry name"},
};

constexpr bool InEnumerationOrder()
{
    for (std::size_t i = 0; i < kFields.size(); ++i)
        if (std::size_t(kFields[i].field) != i)
            return false;
    return std::size_t(RecordField::kArchiveEntryName) + 1 == kFields.size();
}
static_assert(InEnumerationOrder(), "one entry per field, in the enumeration's order");

const FieldEntry& Entry(RecordField field)
{
    return kFields[std::size_t(field)];
}

}  // namespace

std::int32_t FieldLimit(RecordField field)
{
    return Entry(field).limit;
}

const char* FieldName(RecordField field)
{
    return Entry(field).name;
}

std::string FieldLengthText(RecordField field, std::int64_t length)
{
    return std::string(FieldName(field)) + " of " + std::to_string(length) + " bytes (at most " +
           std::to_string(FieldLimit(field)) + " allowed)";
}
