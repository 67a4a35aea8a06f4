#include "runtime/FailureMessage.h"

#include "StringTables.h"

#include <filesystem>

namespace runtime {

namespace {

// Fixed texts of the player for its data file, shown as they stand.
const char* const kDataFileWrong = "Failed to load Ombrix Data File.";
const char* const kDataFileUnreadable = "Failed Initializiation";

bool IsArchive(const Failure& failure)
{
    return !failure.inserts.empty() &&
           std::filesystem::path(failure.inserts.front()).filename() == RuntimeStrings().Text(61205);
}

}  // namespace

std::string MessageFor(const Failure& failure)
{
    const std::string insert = failure.inserts.empty() ? std::string() : failure.inserts.front();
    switch (failure.kind) {
    case FailureKind::NotAnArchive: return RuntimeStrings().Text(61328);
    case FailureKind::ArchiveBitmapBad: return RuntimeStrings().Format(61332, {insert});
    case FailureKind::NotADocument: return kDataFileWrong;
    case FailureKind::CannotOpen:
    case FailureKind::CannotRead:
        return IsArchive(failure) ? RuntimeStrings().Text(61329) : kDataFileUnreadable;
    case FailureKind::Damaged: return IsArchive(failure) ? RuntimeStrings().Text(61329) : kDataFileWrong;
    case FailureKind::CannotWrite:
    case FailureKind::FieldTooLong:
    case FailureKind::BitmapColorLayout:
    case FailureKind::BitmapCompressed:
    case FailureKind::BitmapNotLoaded:
    case FailureKind::WaveUnreadable:
        break;  // what the player never does: it only loads what a build wrote
    }
    return RuntimeStrings().Text(61329);
}

}  // namespace runtime
