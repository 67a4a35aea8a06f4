#pragma once

#include <cstdint>
#include <string>

// Every string field of the console document and the resource archive.
// Reader and writers name the field they handle, so that both hold it to
// the same limit: what a save writes, an open can read back.
enum class RecordField : std::uint8_t {
    // The settings.
    kDefaultTitle,
    kStartupSound,
    kDefaultBackground,
    kBuildFolder,
    kArchivePath,
    kProgramFolder,
    kProgramName,
    kDataFilePath,
    // A frame.
    kFrameName,
    kFrameTitle,
    kFrameSound,
    kFrameBackground,
    // The screen objects.
    kText,
    kImage,
    kHiliteImage,
    kLinkTarget,
    kLinkFirstTitle,
    kLinkSecondTitle,
    kLinkCommandLine,
    kLinkUrl,
    kLinkOverSound,
    kLinkClickSound,
    // The name in an archive entry's header: 256 bytes ending in a zero.
    kArchiveEntryName,
};

// The two limits the fields have: names and paths, and the texts of text
// objects.
inline constexpr std::int32_t kRecordNameLimit = 255;
inline constexpr std::int32_t kRecordTextLimit = 2047;

// The most bytes a field may hold (checked for every string read, so it is
// worked out in place), and what it is called in messages.
constexpr std::int32_t FieldLimit(RecordField field)
{
    return field == RecordField::kText ? kRecordTextLimit : kRecordNameLimit;
}
const char* FieldName(RecordField field);
// The fields that name a bitmap or a sound file: a project stores them
// relative to its folder (see CProjectPaths). Link targets are stored as
// the user gave them, relative to the root of the medium.
constexpr bool IsResourcePath(RecordField field)
{
    switch (field) {
    case RecordField::kStartupSound:
    case RecordField::kDefaultBackground:
    case RecordField::kFrameSound:
    case RecordField::kFrameBackground:
    case RecordField::kImage:
    case RecordField::kHiliteImage:
    case RecordField::kLinkOverSound:
    case RecordField::kLinkClickSound: return true;
    default: return false;
    }
}
// "frame title of 300 bytes (at most 255 allowed)": a length outside the
// field's limit, as read or as it would have been written.
std::string FieldLengthText(RecordField field, std::int64_t length);
