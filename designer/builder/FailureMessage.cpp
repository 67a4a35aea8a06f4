/*
 * Turns a failure held in a variant into a numbered message with its inserts. MessageFor visits
 * the variant with MessageOf, whose overload for the held kind picks the number and builds the
 * inserts from that kind's fields. Nothing is stored between calls.
 */
#include "designer/builder/FailureMessage.h"

#include <string>
#include <variant>

namespace designer {

namespace {

// 61330 names the colour layout in words.
std::string ColorLayoutText(int bitsPerPixel)
{
    return bitsPerPixel > 8 ? "True Color (greater than 256)" : "16 color or less";
}

// One message per kind: a kind without its case does not compile.
struct MessageOf {
    // A file that cannot be opened and one that cannot be read share number 61256, so the message
    // alone does not tell them apart.
    BuildMessage operator()(const failure::CannotOpen& f) const { return {61256, {f.file}}; }
    BuildMessage operator()(const failure::CannotRead& f) const { return {61256, {f.file}}; }
    // The reason is passed beside the inserts here, while StarterNotWritten and
    // DiscImageNotWritten pass theirs as the second insert.
    BuildMessage operator()(const failure::CannotWrite& f) const { return {61257, {f.file}, f.reason}; }
    BuildMessage operator()(const failure::NotADocument&) const { return {61307, {}}; }
    BuildMessage operator()(const failure::NotAnArchive&) const { return {61328, {}}; }
    BuildMessage operator()(const failure::Damaged& f) const
    {
        // Both fields make one insert: "header" and offset 12 give "header at byte 12".
        return {61364, {f.what + " at byte " + std::to_string(f.offset)}};
    }
    BuildMessage operator()(const failure::FieldTooLong& f) const
    {
        // Two inserts, the file and the whole measure, such as "title: 40 bytes, at most 32".
        return {61366,
                {f.file, f.field + ": " + std::to_string(f.length) + " bytes, at most " + std::to_string(f.limit)}};
    }
    BuildMessage operator()(const failure::BitmapColorLayout& f) const
    {
        return {61330, {ColorLayoutText(f.bitsPerPixel)}};
    }
    BuildMessage operator()(const failure::BitmapCompressed&) const { return {61334, {}}; }
    BuildMessage operator()(const failure::BitmapNotLoaded& f) const { return {61349, {f.file}, f.reason}; }
    BuildMessage operator()(const failure::ArchiveBitmapBad& f) const { return {61332, {f.entry}}; }
    BuildMessage operator()(const failure::WaveUnreadable& f) const { return {61296, {f.file}, f.reason}; }
    BuildMessage operator()(const failure::StarterNotWritten& f) const { return {61484, {f.file, f.reason}}; }
    BuildMessage operator()(const failure::DiscImageNotWritten& f) const { return {61391, {f.image, f.reason}}; }
};

}  // namespace

BuildMessage MessageFor(const Failure& failure)
{
    return std::visit(MessageOf{}, failure);
}

}  // namespace designer
