/*
 * Compares two string conversions of CFileDialogs with tables of expected results, then tries out
 * the scripted dialogs. Those are given their answers first and are then asked through the
 * CFileDialogs interface, recording each request as they reply. A dialog nobody queued, one of the
 * wrong kind and an answer left over must each raise a nonfatal gtest failure, which the last
 * tests catch and match by its text.
 */
#include "platform/core/FileDialogs.h"
#include "tests/support/ScriptedFileDialogs.h"

#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// One row: a filter of name and pattern fields separated by '|', and the Qt filters expected from
// it, in order.
struct FilterCase {
    const char* filter;
    std::vector<std::string> entries;
};

TEST(FileDialogs, FiltersBecomeQtNameFilters)
{
    // Patterns come from the second field of a pair. A parenthesis in the name is dropped only
    // when it lists those same patterns: "(*.bmp, *.dib)" is rewritten as "(*.bmp *.dib)", while
    // "(256 colours)" stays and gets "(*.bmp)" after it. "*.*" turns into "*", because Qt would
    // match only names with a dot.
    const std::vector<FilterCase> cases = {
        {"Ombrix Files (*.omd)|*.omd| All Files (*.*)|*.*|||", {"Ombrix Files (*.omd)", "All Files (*)"}},
        // Names that do not show their patterns get them.
        {"Console documents|*.omd||", {"Console documents (*.omd)"}},
        {"Bitmaps (256 colours)|*.bmp||", {"Bitmaps (256 colours) (*.bmp)"}},
        {"Bitmaps (*.bmp)|*.dib||", {"Bitmaps (*.bmp) (*.dib)"}},
        // Several patterns, shown with ';', ',' or blanks, in any case.
        {"Images (*.bmp;*.dib)|*.bmp;*.dib||", {"Images (*.bmp *.dib)"}},
        {"Images (*.bmp, *.dib)|*.bmp; *.dib||", {"Images (*.bmp *.dib)"}},
        {"Images (*.BMP *.DIB)|*.bmp;*.dib||", {"Images (*.bmp *.dib)"}},
        {"Images|*.bmp;;*.dib;||", {"Images (*.bmp *.dib)"}},
        {"Everything|*.*;*.omd||", {"Everything (* *.omd)"}},
        {"Sounds (*.wav)|*.wav|Programs (*.exe;*.com)|*.exe;*.com||", {"Sounds (*.wav)", "Programs (*.exe *.com)"}},
        // The list ends at the first empty name; a last pair need not be ended.
        {"Sounds (*.wav)|*.wav||Programs|*.exe||", {"Sounds (*.wav)"}},
        {"Sounds (*.wav)|*.wav", {"Sounds (*.wav)"}},
        {"Sounds (*.wav)|*.wav|", {"Sounds (*.wav)"}},
        {"Sounds (*.wav)|*.wav|Programs", {"Sounds (*.wav)"}},
        {"Sounds (*.wav)||", {}},
        {"", {}},
        {"||", {}},
        {"(*.omd)|*.omd||", {"(*.omd)"}},
    };
    // The filter is printed with a mismatch, as the loop goes on and the row could not be told
    // otherwise.
    for (const FilterCase& c : cases)
        EXPECT_EQ(CFileDialogs::NameFilters(c.filter), c.entries) << c.filter;
}

// The extension is given without its dot; an empty one leaves the path as it is.
struct ExtensionCase {
    const char* path;
    const char* extension;
    const char* result;
};

TEST(FileDialogs, DefaultExtensionGoesToNamesWithoutOne)
{
    // Any dot in the last component counts as an extension, even a leading one (".console") or a
    // trailing one ("console."). A path that ends in a slash has no name to extend.
    const ExtensionCase cases[] = {
        {"/home/user/console", "omd", "/home/user/console.omd"},
        {"/home/user/console.omd", "omd", "/home/user/console.omd"},
        {"/home/user/console.txt", "omd", "/home/user/console.txt"},
        {"/home/user/console.", "omd", "/home/user/console."},
        {"/home/user/.console", "omd", "/home/user/.console"},
        {"/home/user.d/console", "omd", "/home/user.d/console.omd"},  // the folder's dot is not the name's
        {"console", "omd", "console.omd"},
        {"/home/user/console", "", "/home/user/console"},
        {"/home/user/", "omd", "/home/user/"},
    };
    for (const ExtensionCase& c : cases)
        EXPECT_EQ(CFileDialogs::WithDefaultExtension(c.path, c.extension), c.result) << c.path;
}

// Builds a font for comparison as a whole LOGFONT, so equal arguments have to give equal values.
// The face must fit into lfFaceName with its terminating zero, since strcpy does not check.
LOGFONT Font(const char* face, int height)
{
    LOGFONT lf;
    std::strcpy(lf.lfFaceName, face);
    lf.lfHeight = height;
    lf.lfWeight = 400;
    return lf;
}

using Kind = CScriptedFileDialogs::Kind;

TEST(ScriptedFileDialogs, RecordsRequestsAndReplaysAnswers)
{
    // Answers of all kinds are queued here in the order in which the calls below ask for them; a
    // cancellation takes its place in that order like any other answer.
    CScriptedFileDialogs dialogs;
    dialogs.AnswerOpenFile("/data/in.omd");
    dialogs.AnswerSaveFile("/data/out.omd");
    dialogs.Cancel(Kind::SaveFile);
    dialogs.AnswerFolder("/media/cdrom");
    dialogs.AnswerFont(Font("Times New Roman", -24));
    dialogs.Cancel(Kind::ChooseFont);

    CFileDialogs& current = dialogs;
    const FileDialogRequest open{"Open", "Ombrix Files (*.omd)|*.omd||", "omd", "/data"};
    EXPECT_EQ(current.OpenFile(open), "/data/in.omd");
    EXPECT_EQ(current.SaveFile({"Save As", "", "omd", "/data/in.omd"}), "/data/out.omd");
    // Takes the queued cancellation, so the empty result comes without a test failure.
    EXPECT_EQ(current.SaveFile({"Save As", "", "", ""}), std::nullopt);
    EXPECT_EQ(current.ChooseFolder("Build to", "/tmp"), "/media/cdrom");
    EXPECT_EQ(current.ChooseFont(Font("Arial", -12)), Font("Times New Roman", -24));
    EXPECT_EQ(current.ChooseFont(Font("Arial", 20)), std::nullopt);

    const std::vector<CScriptedFileDialogs::Shown>& shown = dialogs.ShownDialogs();
    // An assertion that stops the test, since the indexing below needs all six records. The two
    // cancelled dialogs are recorded too.
    ASSERT_EQ(shown.size(), 6u);
    EXPECT_EQ(shown[0].kind, Kind::OpenFile);
    EXPECT_EQ(shown[0].request.title, "Open");
    EXPECT_EQ(shown[0].request.filter, open.filter);
    EXPECT_EQ(shown[0].request.defaultExtension, "omd");
    EXPECT_EQ(shown[0].request.initialPath, "/data");
    EXPECT_EQ(shown[1].kind, Kind::SaveFile);
    EXPECT_EQ(shown[1].request.initialPath, "/data/in.omd");
    EXPECT_EQ(shown[2].kind, Kind::SaveFile);
    EXPECT_EQ(shown[3].kind, Kind::ChooseFolder);
    // ChooseFolder takes no request of its own; its two arguments are found in the title and
    // initialPath of the record.
    EXPECT_EQ(shown[3].request.title, "Build to");
    EXPECT_EQ(shown[3].request.initialPath, "/tmp");
    EXPECT_EQ(shown[4].kind, Kind::ChooseFont);
    // The record holds the font the caller passed in, not the one it was answered with.
    EXPECT_EQ(shown[4].initialFont, Font("Arial", -12));
    EXPECT_EQ(shown[5].initialFont, Font("Arial", 20));
}

TEST(ScriptedFileDialogs, UnexpectedDialogFailsTheTest)
{
    // The macro wants exactly one failure containing the text. The inner EXPECT_EQ must therefore
    // hold, and the destructor, which runs inside the block, must add no failure of its own.
    EXPECT_NONFATAL_FAILURE(
        {
            CScriptedFileDialogs dialogs;
            EXPECT_EQ(dialogs.OpenFile({"Open Bitmap", "", "", ""}), std::nullopt);
        },
        "unexpected OpenFile dialog: \"Open Bitmap\"");
    // ChooseFont is given no title, so its message has none to quote.
    EXPECT_NONFATAL_FAILURE(
        {
            CScriptedFileDialogs dialogs;
            EXPECT_EQ(dialogs.ChooseFont(Font("Arial", -12)), std::nullopt);
        },
        "unexpected ChooseFont dialog");
}

TEST(ScriptedFileDialogs, DialogOfAnotherKindFailsTheTest)
{
    // A mismatch yields no path even though one is queued. As only one failure is allowed, the
    // OpenFile answer must not be reported a second time as unused.
    EXPECT_NONFATAL_FAILURE(
        {
            CScriptedFileDialogs dialogs;
            dialogs.AnswerOpenFile("/data/in.omd");
            EXPECT_EQ(dialogs.SaveFile({"Save As", "", "", ""}), std::nullopt) << "not the path";
        },
        "SaveFile dialog \"Save As\" shown where a OpenFile dialog was expected");
    EXPECT_NONFATAL_FAILURE(
        {
            CScriptedFileDialogs dialogs;
            dialogs.Cancel(Kind::ChooseFolder);
            dialogs.OpenFile({"Open", "", "", ""});
        },
        "where a ChooseFolder dialog was expected");
}

TEST(ScriptedFileDialogs, UnusedAnswerFailsTheTest)
{
    // Of two answers one is used, which leaves the folder answer: hence "1 expected" and the kind
    // ChooseFolder. The report comes as the object is destroyed at the end of the block.
    EXPECT_NONFATAL_FAILURE(
        {
            CScriptedFileDialogs dialogs;
            dialogs.AnswerOpenFile("/data/a.omd");
            dialogs.AnswerFolder("/data");
            dialogs.OpenFile({"Open", "", "", ""});
        },
        "1 expected dialog(s) never shown, the first a ChooseFolder dialog");
    // A cancellation that is queued but not asked for counts as unused as well.
    EXPECT_NONFATAL_FAILURE(
        {
            CScriptedFileDialogs dialogs;
            dialogs.Cancel(Kind::SaveFile);
        },
        "never shown");
}

}  // namespace
