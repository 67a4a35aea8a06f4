/*
 * Checks how numbered lines are parsed into a string table, how %s and %d are filled in, and what
 * the program's two own tables hold. The parsing tests build tables from literals; others ask
 * DesignerStrings and RuntimeStrings, which use some of the same numbers for different texts, so a
 * number has a meaning only together with its table.
 */
#include "resources/StringTables.h"

#include <gtest/gtest.h>

namespace {

TEST(StringTable, ParsesNumbersEscapesAndComments)
{
    // C++ resolves its own escapes first: \\n reaches the parser as a backslash and an n and
    // becomes a line break inside the text, while \n ends the entry. The carriage return before a
    // line end is not part of "plain", and neither the comment nor the empty line counts towards
    // the size.
    const CStringTable table("# comment\n\n100\tplain\r\n200\tline one\\nline two\\t\\\"q\\\" \\\\ end\n");
    EXPECT_EQ(table.Size(), 2u);
    EXPECT_EQ(table.Text(100), "plain");
    EXPECT_EQ(table.Text(200), "line one\nline two\t\"q\" \\ end");
    EXPECT_FALSE(table.Has(300));
    // An unknown number throws and does not give an empty text, so a caller that is not sure of a
    // number has to ask Has first.
    EXPECT_THROW(table.Text(300), std::out_of_range);
}

TEST(StringTable, SkipsTheNameColumn)
{
    // With two tabs the middle column is passed over; with one, as for 300, what follows it is
    // already the text. The \\t in the second line is still a backslash and a t when columns are
    // split, so it starts no new one.
    const CStringTable table("100\tPlain\tplain\n200\tTwoLines\tline one\\nline two\\t end\n300\tno name\n");
    EXPECT_EQ(table.Text(100), "plain");
    EXPECT_EQ(table.Text(200), "line one\nline two\t end");
    EXPECT_EQ(table.Text(300), "no name");
}

// The names the build gives the numbers lead to the texts they say.
TEST(StringTable, NamedNumbersLeadToTheirTexts)
{
    struct Case { const CStringTable& table; int id; const char* text; };
    const Case cases[] = {
        {DesignerStrings(), strings::designer::kGrowWindowQuestion,
         "The object you are inserting is outside the window area.  Resize window to fit object?"},
        {DesignerStrings(), strings::designer::kCannotOpenFile, "Failed to open the file: %s"},
        {DesignerStrings(), strings::designer::kSizeLabel, "Size:"},
        {DesignerStrings(), strings::designer::kTrackWindowTitleHint, "Track a secondary process by Window Title."},
        {RuntimeStrings(), strings::runtime::kNoFrames,
         "No frames have been created for this Ombrix. Click OK to exit."},
        {RuntimeStrings(), strings::runtime::kCannotOpenNamedDisplay,
         "Ombrix: could not open the display \"%s\" named by DISPLAY."},
        {DesignerStrings(), strings::designer::kCannotOpenNamedDisplay,
         "OMDev: could not open the display \"%s\" named by DISPLAY."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.table.Text(c.id), c.text) << c.id;
}

TEST(StringTable, RefusesMalformedData)
{
    // The constructor itself throws, so no half-read table can be used: for letters after the
    // number, for a line without a tab and for a number given twice.
    EXPECT_THROW(CStringTable("12x\ttext\n"), std::invalid_argument);
    EXPECT_THROW(CStringTable("no tab here\n"), std::invalid_argument);
    EXPECT_THROW(CStringTable("5\ta\n5\tb\n"), std::invalid_argument);
}

TEST(StringTable, FormatsUpToTwoInserts)
{
    // The arrays behind the initializer lists live as long as the cases do because the rows are
    // initialised in place. Copied into a vector, the rows would refer to arrays that are gone. A
    // placeholder without an insert stays as written, and an insert without a placeholder is
    // ignored.
    struct Case { const char* pattern; std::initializer_list<MessageInsert> inserts; const char* expected; };
    const Case cases[] = {
        {"Frame %d", {std::int64_t(7)}, "Frame 7"},
        {"Failed to load image: %s", {std::string("a b.bmp")}, "Failed to load image: a b.bmp"},
        {"%s and %d", {std::string("x"), std::int64_t(-2)}, "x and -2"},
        {"100%% of %s", {std::string("it")}, "100% of it"},
        {"missing %s here", {}, "missing %s here"},
        {"no inserts", {std::string("unused")}, "no inserts"},
        {"%s", {std::string("%d")}, "%d"},  // an insert is never formatted again
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatMessageText(c.pattern, c.inserts), c.expected) << c.pattern;
}

TEST(StringTable, ProgramTablesHoldTheirOwnTexts)
{
    const CStringTable& designer = DesignerStrings();
    const CStringTable& runtime = RuntimeStrings();
    EXPECT_EQ(designer.Format(strings::designer::kBitmapNot256Colours, {std::string("16 color or less")}),
              "Ombrix currently supports 256 color (8 bit) bitmaps.\n"
              "This image has a 16 color or less color layout.\n"
              "To use this bitmap, open it in an image editor, such as Microsoft\n"
              "Paint, and Save the image as a 256 color bitmap.");
    EXPECT_EQ(designer.Text(strings::designer::kBitmapCompressed),
              "Ombrix currently does not support Compressed (RLE) bitmaps.\n"
              "To use this image, open it in an image editor and\n"
              "save it without using compression.");
    // The same numbers mean other texts in the runtime.
    for (const int id : {61204, 61205, 61329, 61333, 61334}) {
        // This has to stop the test before the next line, since Text throws for a number its table
        // lacks.
        ASSERT_TRUE(designer.Has(id) && runtime.Has(id)) << id;
        EXPECT_NE(designer.Text(id), runtime.Text(id)) << id;
    }
    EXPECT_EQ(runtime.Text(strings::runtime::kDataFileName), "Ombrix.dat");
    EXPECT_EQ(runtime.Text(strings::runtime::kArchiveFileName), "Ombrix.omr");
    EXPECT_EQ(designer.Format(strings::designer::kFrameNumberTitle, {std::int64_t(3)}), "Frame 3");
}

}  // namespace
