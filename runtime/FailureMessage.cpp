#include "runtime/FailureMessage.h"

#include "resources/StringTables.h"

#include <filesystem>
#include <variant>

namespace runtime {

namespace {

// Fixed texts of the player for its data file, shown as they stand.
const char* const kDataFileWrong = "Failed to load Ombrix Data File.";
const char* const kDataFileUnreadable = "Failed Initializiation";

bool IsArchive(const std::string& file)
{
    return std::filesystem::path(file).filename() == RuntimeStrings().Text(strings::runtime::kArchiveFileName);
}

// One text per kind: a kind without its case does not compile.
struct TextOf {
    std::string operator()(const failure::NotAnArchive&) const
    {
        return RuntimeStrings().Text(strings::runtime::kArchiveHeaderUnreadable);
    }
    std::string operator()(const failure::ArchiveBitmapBad& f) const
    {
        return RuntimeStrings().Format(strings::runtime::kCannotRecoverResource, {f.entry});
    }
    std::string operator()(const failure::NotADocument&) const { return kDataFileWrong; }
    std::string operator()(const failure::CannotOpen& f) const { return Unreadable(f.file); }
    std::string operator()(const failure::CannotRead& f) const { return Unreadable(f.file); }
    std::string operator()(const failure::Damaged& f) const
    {
        return IsArchive(f.file) ? RuntimeStrings().Text(strings::runtime::kLoadFailed) : kDataFileWrong;
    }
    // What the player never does: it only loads what a build wrote.
    std::string operator()(const failure::CannotWrite&) const
    {
        return RuntimeStrings().Text(strings::runtime::kLoadFailed);
    }
    std::string operator()(const failure::FieldTooLong&) const
    {
        return RuntimeStrings().Text(strings::runtime::kLoadFailed);
    }
    std::string operator()(const failure::BitmapColorLayout&) const
    {
        return RuntimeStrings().Text(strings::runtime::kLoadFailed);
    }
    std::string operator()(const failure::BitmapCompressed&) const
    {
        return RuntimeStrings().Text(strings::runtime::kLoadFailed);
    }
    std::string operator()(const failure::BitmapNotLoaded&) const
    {
        return RuntimeStrings().Text(strings::runtime::kLoadFailed);
    }
    std::string operator()(const failure::WaveUnreadable&) const
    {
        return RuntimeStrings().Text(strings::runtime::kLoadFailed);
    }
    std::string operator()(const failure::StarterNotWritten&) const
    {
        return RuntimeStrings().Text(strings::runtime::kLoadFailed);
    }
    std::string operator()(const failure::DiscImageNotWritten&) const
    {
        return RuntimeStrings().Text(strings::runtime::kLoadFailed);
    }

    static std::string Unreadable(const std::string& file)
    {
        return IsArchive(file) ? RuntimeStrings().Text(strings::runtime::kLoadFailed) : kDataFileUnreadable;
    }
};

}  // namespace

std::string MessageFor(const Failure& failure)
{
    return std::visit(TextOf{}, failure);
}

}  // namespace runtime
