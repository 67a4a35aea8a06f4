/*
 * Turns a Failure into the message number and inserts that the designer shows. MessageFor picks
 * the number by the failure's kind and reads inserts by position, with absent ones read as empty
 * text.
 */
#include "designer/build/FailureMessage.h"

#include <cstdlib>
#include <string>

namespace designer {

namespace {

// A failure's insert, empty when it has fewer.
std::string Insert(const Failure& failure, std::size_t index)
{
    return index < failure.inserts.size() ? failure.inserts[index] : std::string();
}

// 61330 names the colour layout in words.
std::string ColorLayoutText(const std::string& bitsPerPixel)
{
    // "24" gives the first text and "4" the second. Text that is not a number reads as 0 and also
    // gives the second.
    return std::strtol(bitsPerPixel.c_str(), nullptr, 10) > 8 ? "True Color (greater than 256)" : "16 color or less";
}

}  // namespace

BuildMessage MessageFor(const Failure& failure)
{
    const auto at = [&failure](std::size_t index) { return Insert(failure, index); };
    switch (failure.kind) {
    case FailureKind::CannotOpen:
    case FailureKind::CannotRead: return {61256, {at(0)}};
    // The second insert goes into a field of its own, apart from the message's inserts, as for
    // BitmapNotLoaded and WaveUnreadable.
    case FailureKind::CannotWrite: return {61257, {at(0)}, at(1)};
    case FailureKind::NotADocument: return {61307, {}};
    case FailureKind::NotAnArchive: return {61328, {}};
    case FailureKind::Damaged: return {61364, {at(1) + " at byte " + at(2)}};
    case FailureKind::FieldTooLong:
        // Inserts "a", "Title", "300" and "255" give "a" and "Title: 300 bytes, at most 255".
        return {61366, {at(0), at(1) + ": " + at(2) + " bytes, at most " + at(3)}};
    case FailureKind::BitmapColorLayout: return {61330, {ColorLayoutText(at(0))}};
    case FailureKind::BitmapCompressed: return {61334, {}};
    case FailureKind::BitmapNotLoaded: return {61349, {at(0)}, at(1)};
    case FailureKind::ArchiveBitmapBad: return {61332, {at(0)}};
    case FailureKind::WaveUnreadable: return {61296, {at(0)}, at(1)};
    }
    return {61256, {at(0)}};  // not reached: every kind has its case
}

}  // namespace designer
