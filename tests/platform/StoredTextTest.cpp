/*
 * Checks how stored bytes become UTF-8 text, how their length is counted and how they are cut to a
 * byte limit. The decoding and cutting tests run tables of cases through StoredToUtf8 and
 * TruncateStored and compare whole strings, so a single wrong byte fails a row, and the failing
 * row names itself in the message.
 */
#include "platform/core/StoredText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct DecodeCase {
    const char* what;
    std::string stored;
    std::string utf8;
};

TEST(StoredText, DecodesUtf8AsItIsAndAnythingElseAsWindows1252)
{
    // The choice of encoding holds for the whole string: one sequence that is not valid UTF-8
    // sends every byte through Windows-1252. In the last row the valid pair C3 A9 is followed by a
    // stray E9, so it comes out as two characters, C3 83 and C2 A9, and not as one é. The five
    // undefined bytes keep their number as code point, so 81 becomes U+0081, written C2 81.
    const std::vector<DecodeCase> cases = {
        {"empty", "", ""},
        {"ASCII", "Frame 1\r\n\tOK", "Frame 1\r\n\tOK"},
        {"NUL bytes are kept", std::string("a\0b", 3), std::string("a\0b", 3)},
        {"UTF-8", "Caf\xc3\xa9 cr\xc3\xa8me", "Caf\xc3\xa9 cr\xc3\xa8me"},
        {"UTF-8 of three and four bytes", "\xe2\x82\xac \xf0\x9f\x8e\xb5", "\xe2\x82\xac \xf0\x9f\x8e\xb5"},
        {"UTF-8 at its limits", "\xc2\x80\xef\xbf\xbf\xf4\x8f\xbf\xbf", "\xc2\x80\xef\xbf\xbf\xf4\x8f\xbf\xbf"},
        {"Windows-1252 letters", "Caf\xe9 cr\xe8me", "Caf\xc3\xa9 cr\xc3\xa8me"},
        {"Latin-1 range", "\xa0\xff", "\xc2\xa0\xc3\xbf"},
        {"euro and quotes", "\x80 \x93x\x94", "\xe2\x82\xac \xe2\x80\x9cx\xe2\x80\x9d"},
        {"0x80-0x9F specials", "\x82\x83\x8a\x8c\x8e\x99\x9f",
         "\xe2\x80\x9a\xc6\x92\xc5\xa0\xc5\x92\xc5\xbd\xe2\x84\xa2\xc5\xb8"},
        {"undefined bytes", "\x81\x8d\x8f\x90\x9d", "\xc2\x81\xc2\x8d\xc2\x8f\xc2\x90\xc2\x9d"},
        {"a lone continuation byte", "a\xa9", "a\xc2\xa9"},
        {"overlong slash", "\xc0\xaf", "\xc3\x80\xc2\xaf"},
        {"overlong two-byte lead", "\xc1\xbf", "\xc3\x81\xc2\xbf"},
        {"overlong three bytes", "\xe0\x80\xaf", "\xc3\xa0\xe2\x82\xac\xc2\xaf"},
        {"overlong four bytes", "\xf0\x80\x80\xaf", "\xc3\xb0\xe2\x82\xac\xe2\x82\xac\xc2\xaf"},
        {"surrogate", "\xed\xa0\x80", "\xc3\xad\xc2\xa0\xe2\x82\xac"},
        {"above U+10FFFF", "\xf4\x90\x80\x80", "\xc3\xb4\xc2\x90\xe2\x82\xac\xe2\x82\xac"},
        {"no lead above F4", "\xf5\x80\x80\x80", "\xc3\xb5\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac"},
        {"a lead without continuation", "\xc3(", "\xc3\x83("},
        {"a character cut at the end", "Caf\xc3", "Caf\xc3\x83"},
        {"four bytes cut at the end", "\xf0\x9f\x8e", "\xc3\xb0\xc5\xb8\xc5\xbd"},
        {"valid UTF-8 before one stray byte", "\xc3\xa9\xe9", "\xc3\x83\xc2\xa9\xc3\xa9"},
    };
    for (const DecodeCase& c : cases)
        EXPECT_EQ(StoredToUtf8(c.stored), c.utf8) << c.what;
}

TEST(StoredText, LengthIsTheStoredByteCount)
{
    EXPECT_EQ(StoredLength(""), 0u);
    EXPECT_EQ(StoredLength("Frame"), 5u);
    EXPECT_EQ(StoredLength("Caf\xc3\xa9"), 5u);
    EXPECT_EQ(StoredLength("\xf0\x9f\x8e\xb5"), 4u);
}

struct TruncateCase {
    std::string text;
    std::size_t maxBytes;
    std::string cut;
};

TEST(StoredText, TruncatesAtACharacterBoundary)
{
    const std::string cafe = "Caf\xc3\xa9";             // é takes bytes 3-4
    // The literal is split before the last b because a hex escape takes every hex digit that
    // follows it, and b is one.
    const std::string note = "a\xf0\x9f\x8e\xb5" "b";  // the note takes bytes 1-4
    // The cut is the longest start of the text that fits the limit and ends between characters.
    // The note ends at byte 5, so a limit of 5 keeps it, while 4 would leave three of its four
    // bytes and falls back to "a".
    const std::vector<TruncateCase> cases = {
        {"", 0, ""},
        {"", 5, ""},
        {"Frame", 5, "Frame"},
        {"Frame", 9, "Frame"},
        {"Frame", 3, "Fra"},
        {"Frame", 0, ""},
        {cafe, 5, cafe},
        {cafe, 4, "Caf"},
        {cafe, 3, "Caf"},
        {note, 6, note},
        {note, 5, "a\xf0\x9f\x8e\xb5"},
        {note, 4, "a"},
        {note, 2, "a"},
        {note, 1, "a"},
        {"\xe2\x82\xac\xe2\x82\xac", 5, "\xe2\x82\xac"},
        {"\xe2\x82\xac\xe2\x82\xac", 2, ""},
    };
    for (const TruncateCase& c : cases)
        EXPECT_EQ(TruncateStored(c.text, c.maxBytes), c.cut) << c.text << " to " << c.maxBytes;
}

}  // namespace
