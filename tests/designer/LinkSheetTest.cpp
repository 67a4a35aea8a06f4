// The link property sheet on a real sheet: what a new and an existing link
// start with and give back, the Command page's layout and checks, the
// browse buttons (targets kept below their mount point), the visuals'
// ranges and the sound page.

#include "tests/support/GeometryPrinters.h"
#include "tests/support/ScriptedFileDialogs.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/ScriptedSoundOutput.h"
#include "tests/designer/SheetControls.h"
#include "tests/support/TempDir.h"
#include "tests/support/WaveFixture.h"

#include "model/ConsoleFrame.h"
#include "model/ObjectCodes.h"
#include "resources/StringTables.h"
#include "designer/properties/LinkPropFour.h"
#include "designer/properties/LinkPropOne.h"
#include "designer/properties/LinkPropThree.h"
#include "designer/properties/LinkPropTwo.h"
#include "designer/properties/LinkProperties.h"
#include "designer/properties/SheetSoundButton.h"
#include "designer/shell/DesignerApp.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>


#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace designer;

namespace {

// Opens the link sheet on a designer whose message boxes, file dialogs and sound are scripted,
// with two frames to choose from. Answers are queued before the action that brings up a box or
// dialog, and what was shown is read back afterwards. On, Edit and Click take a page index and a
// control id and work on the sheet opened last; page 0 is the command page, 1 the action, 2 the
// visuals and 3 the sounds.
class LinkSheetTest : public ::testing::Test, protected CSheetControls {
protected:
    LinkSheetTest()
    {
        // The numbers 2 and 3 differ from the list positions 0 and 1, so a sheet that stored the
        // position would be caught.
        AddFrame("Frame 1", 2, "Intro");
        AddFrame("Frame 2", 3, "Menu");
    }

    void AddFrame(const std::string& name, int number, const std::string& title)
    {
        auto frame = std::make_unique<CConsoleFrame>(m_app.Resolver());
        frame->m_strName = name;
        frame->m_nNumber = number;
        frame->m_strTitle = title;
        m_frames.push_back(std::move(frame));
    }
    // Plain pointers in list order; m_frames keeps the ownership, so it must not change while a
    // sheet built from them is open.
    std::vector<CConsoleFrame*> Frames() const
    {
        std::vector<CConsoleFrame*> frames;
        for (const auto& f : m_frames)
            frames.push_back(f.get());
        return frames;
    }

    // Replaces the sheet opened before, so a reference from an earlier call is dead after the next
    // Open or OpenNew.
    CLinkProperties& Open(const ObjectProps& link, int firstPage = 0)
    {
        m_sheet = std::make_unique<CLinkProperties>(m_app, Frames(), link, "Link Properties", nullptr, firstPage);
        m_sheet->show();
        return *m_sheet;
    }
    CLinkProperties& OpenNew(RECT drawn)
    {
        m_sheet = std::make_unique<CLinkProperties>(m_app, Frames(), drawn, "Link Properties", nullptr, 0);
        m_sheet->show();
        return *m_sheet;
    }
    // The rectangle is 100 wide and 50 high, which the visuals page shows as width and height.
    // Fields not set here keep the defaults of ObjectProps.
    static ObjectProps Link(std::int32_t command)
    {
        ObjectProps p;
        p.type = kLinkObject;
        p.rect = {10, 20, 110, 70};
        p.command = command;
        return p;
    }
    // Starts from a fresh record, so what it holds beyond the defaults came from the sheet. It
    // works after accept too, as the sheet is then closed but not destroyed.
    ObjectProps Result()
    {
        ObjectProps p;
        m_sheet->GetLinkProps(p);
        return p;
    }

    const CPropertySheet& Sheet() const override { return *m_sheet; }
    const CScriptedMessageBox& Boxes() const override { return m_boxes; }
    // Finds the entry by the command stored as its data, not by position. Setting the index in
    // code does not make a QComboBox emit activated, which it does for a user's choice, so the
    // signal is sent by hand.
    void ChooseCommand(std::int32_t command)
    {
        auto* list = On<QComboBox>(0, CLinkPropOne::kCommandList);
        const int index = list->findData(command);
        list->setCurrentIndex(index);
        emit list->activated(index);
    }

    // The texts of the message boxes shown so far.
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> texts;
        for (const auto& box : m_boxes.ShownBoxes())
            texts.push_back(box.text);
        return texts;
    }
    static std::string Text(int id) { return DesignerStrings().Text(id); }

    // The three scripted parts come before m_app, which is built from them, and m_sheet comes
    // last, so that it goes first while the app and the frames still exist.
    CScriptedMessageBox m_boxes;
    CScriptedFileDialogs m_dialogs;
    CScriptedSoundOutput m_sounds;
    CDesignerApp m_app{m_boxes, m_dialogs, m_sounds};
    std::vector<std::unique_ptr<CConsoleFrame>> m_frames;
    std::unique_ptr<CLinkProperties> m_sheet;
};

TEST_F(LinkSheetTest, NewLinkStartsAsQuitAndOkGivesItsDefaults)
{
    // The link has no record yet, so the values checked after accept are those a user gets by
    // pressing OK at once.
    CLinkProperties& sheet = OpenNew({10, 20, 60, 90});
    EXPECT_EQ(sheet.windowTitle().toStdString(), "Link Properties");
    EXPECT_EQ(On<QComboBox>(0, CLinkPropOne::kCommandList)->currentText().toStdString(), "Quit");
    EXPECT_EQ(sheet.focusWidget(), On<QComboBox>(0, CLinkPropOne::kCommandList));
    EXPECT_EQ(Edit(0, CLinkPropOne::kUrl)->text().toStdString(), "HTTP://");
    sheet.accept();
    ASSERT_EQ(sheet.result(), QDialog::Accepted);

    const ObjectProps p = Result();
    EXPECT_EQ(p.type, kLinkObject);
    EXPECT_EQ(p.rect, (RECT{10, 20, 60, 90}));
    EXPECT_EQ(p.command, kQuit);
    EXPECT_EQ(p.action, kActionHide);
    EXPECT_EQ(p.cursor, kCursorArrow);
    EXPECT_EQ(p.url, "HTTP://");
    EXPECT_EQ(p.frame, 2) << "the first frame of the list";
    EXPECT_FALSE(p.hasOverSound);
    EXPECT_FALSE(p.hasClickSound);
    EXPECT_TRUE(p.target.empty() && p.commandLine.empty() && p.secondTitle.empty());
}

TEST_F(LinkSheetTest, UntouchedPagesGiveBackWhatTheLinkHad)
{
    ObjectProps link = Link(kLaunchApplication);
    link.target = "setup/setup";
    link.commandLine = "-quiet";
    link.trackSecondWindow = true;
    link.secondTitle = "Installer";
    link.action = kActionExit;
    link.cursor = kCursorHelp;
    link.hasOverSound = true;
    link.overSound = "/sounds/over.wav";
    link.hasClickSound = true;
    link.clickSound = "/sounds/click.wav";
    link.text = "kept";  // not a link field: the caller's record keeps it
    // Opens on page 0 alone. The action, cursor and sounds below belong to pages that are not made
    // in this test, so they have to come from the link's record and not from controls.
    CLinkProperties& sheet = Open(link);
    sheet.accept();
    ASSERT_EQ(sheet.result(), QDialog::Accepted);

    ObjectProps p;
    p.text = "kept";
    sheet.GetLinkProps(p);
    EXPECT_EQ(p.rect, link.rect);
    EXPECT_EQ(p.command, kLaunchApplication);
    EXPECT_EQ(p.target, "setup/setup");
    EXPECT_EQ(p.commandLine, "-quiet");
    EXPECT_TRUE(p.trackSecondWindow);
    EXPECT_EQ(p.secondTitle, "Installer");
    EXPECT_EQ(p.action, kActionExit);
    EXPECT_EQ(p.cursor, kCursorHelp);
    EXPECT_TRUE(p.hasOverSound);
    EXPECT_EQ(p.overSound, "/sounds/over.wav");
    EXPECT_TRUE(p.hasClickSound);
    EXPECT_EQ(p.clickSound, "/sounds/click.wav");
    EXPECT_EQ(p.text, "kept");
    // Starts at 1, since page 0 was made when the sheet opened.
    for (int page = 1; page < sheet.PageCount(); ++page)
        EXPECT_FALSE(sheet.Page(page)->IsCreated()) << "page " << page << " was never shown";
}

TEST_F(LinkSheetTest, FrameListSelectsTheStoredFrameOrElseTheFirst)
{
    // A frame is found by its number, not its place: 3 selects the second entry. With 99 or 0 no
    // entry matches, the first is selected, and OK then gives its number 2 in place of the stored
    // one.
    const struct {
        std::int32_t command;
        std::int32_t stored;
        std::string shown;
        std::int32_t given;
    } cases[] = {
        {kJumpToFrame, 3, "Frame 2:Menu", 3},
        {kJumpToFrame, 99, "Frame 1:Intro", 2},  // a frame since removed
        {kQuit, 0, "Frame 1:Intro", 2},          // GetProps leaves 0 for other commands
    };
    for (const auto& c : cases) {
        ObjectProps link = Link(c.command);
        link.frame = c.stored;
        Open(link);
        auto* list = On<QComboBox>(0, CLinkPropOne::kFrameList);
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->currentText().toStdString(), c.shown) << "stored " << c.stored;
        m_sheet->accept();
        EXPECT_EQ(Result().frame, c.given) << "stored " << c.stored;
    }
}

TEST_F(LinkSheetTest, ChoosingAFrameStoresItsNumber)
{
    Open(Link(kJumpToFrame));
    auto* list = On<QComboBox>(0, CLinkPropOne::kFrameList);
    list->setCurrentIndex(1);
    emit list->activated(1);
    m_sheet->accept();
    EXPECT_EQ(Result().frame, 3);
}

TEST_F(LinkSheetTest, CommandLayout)
{
    // Label 1136, then which controls are enabled: target, "...", "?",
    // command line, track box, second title (track box checked), frame
    // list, web URL.
    const struct {
        std::int32_t command;
        int label;
        bool target, commandLine, track, frames, url;
    } cases[] = {
        {kQuit, 61326, false, false, false, false, false},
        {kJumpToFrame, 61326, false, false, false, true, false},
        {kWebHyperlink, 61326, false, false, false, false, true},
        {kOpenDocument, 61319, true, false, false, false, false},
        {kLaunchApplication, 61318, true, true, true, false, false},
        {kExploreFolder, 61320, true, false, false, false, false},
    };
    // The track box is checked for the whole table, so whether the second title is enabled depends
    // on the command alone and c.track can serve for both controls.
    ObjectProps link = Link(kQuit);
    link.trackSecondWindow = true;
    Open(link);
    for (const auto& c : cases) {
        SCOPED_TRACE(Text(61216 + c.command));
        // One sheet goes through the rows in turn, so a row also shows that controls enabled by
        // the row before are disabled again where it does not want them.
        ChooseCommand(c.command);
        EXPECT_EQ(On<QLabel>(0, CLinkPropOne::kTargetLabel)->text().toStdString(), Text(c.label));
        EXPECT_EQ(Edit(0, CLinkPropOne::kTarget)->isEnabled(), c.target);
        EXPECT_EQ(On<QAbstractButton>(0, CLinkPropOne::kBrowse)->isEnabled(), c.target);
        EXPECT_EQ(On<QAbstractButton>(0, CLinkPropOne::kPathHelp)->isEnabled(), c.target);
        EXPECT_EQ(Edit(0, CLinkPropOne::kCommandLine)->isEnabled(), c.commandLine);
        EXPECT_EQ(On<QCheckBox>(0, CLinkPropOne::kTrack)->isEnabled(), c.track);
        EXPECT_EQ(Edit(0, CLinkPropOne::kSecondTitle)->isEnabled(), c.track);
        EXPECT_EQ(On<QComboBox>(0, CLinkPropOne::kFrameList)->isEnabled(), c.frames);
        EXPECT_EQ(Edit(0, CLinkPropOne::kUrl)->isEnabled(), c.url);
    }
    // The second title follows the track box as it is clicked, also
    // through a change of command.
    ChooseCommand(kLaunchApplication);
    // The box came up checked from the link, so this click clears it.
    Click(0, CLinkPropOne::kTrack);
    EXPECT_FALSE(Edit(0, CLinkPropOne::kSecondTitle)->isEnabled());
    // Quit disables the box without changing it: back at Launch Application it is still clear, and
    // the second title stays disabled.
    ChooseCommand(kQuit);
    ChooseCommand(kLaunchApplication);
    EXPECT_FALSE(Edit(0, CLinkPropOne::kSecondTitle)->isEnabled());
    Click(0, CLinkPropOne::kTrack);
    EXPECT_TRUE(Edit(0, CLinkPropOne::kSecondTitle)->isEnabled());
}

TEST_F(LinkSheetTest, ChoosingACommandKeepsWhatWasTyped)
{
    Open(Link(kLaunchApplication));
    Edit(0, CLinkPropOne::kTarget)->setText("bin/tool");
    Edit(0, CLinkPropOne::kCommandLine)->setText("--fast");
    // Open Document disables the command line, yet its text must still be there when Launch
    // Application comes back; the target field is shared by both.
    ChooseCommand(kOpenDocument);
    ChooseCommand(kLaunchApplication);
    EXPECT_EQ(Edit(0, CLinkPropOne::kTarget)->text().toStdString(), "bin/tool");
    EXPECT_EQ(Edit(0, CLinkPropOne::kCommandLine)->text().toStdString(), "--fast");
}

TEST_F(LinkSheetTest, CommandChecksOnLeavingThePage)
{
    // message is the id of the text shown when the page refuses, and focus is the control that
    // gets the focus then. A folder link may have an empty path, since browsing to a mount point
    // itself stores one.
    const struct {
        const char* what;
        std::int32_t command;
        std::string target, url, secondTitle;
        bool track;
        int message;  // 0: the page lets the user go
        int focus;
    } cases[] = {
        {"web without address", kWebHyperlink, "", "", "", false, 61223, CLinkPropOne::kUrl},
        {"web with address", kWebHyperlink, "", "http://example.org", "", false, 0, 0},
        {"document without target", kOpenDocument, "", "", "", false, 61224, CLinkPropOne::kTarget},
        // The track flag and its title are Launch Application's only.
        {"document, stale track flag", kOpenDocument, "Readme.txt", "", "", true, 0, 0},
        {"program without target", kLaunchApplication, "", "", "", false, 61224, CLinkPropOne::kTarget},
        {"program tracked without title", kLaunchApplication, "setup", "", "", true, 61226, CLinkPropOne::kSecondTitle},
        {"program tracked with title", kLaunchApplication, "setup", "", "Setup", true, 0, 0},
        {"folder without path", kExploreFolder, "", "", "", false, 0, 0},
        {"quit", kQuit, "", "", "", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ObjectProps link = Link(c.command);
        link.target = c.target;
        link.url = c.url;
        link.trackSecondWindow = c.track;
        link.secondTitle = c.secondTitle;
        CLinkProperties& sheet = Open(link);
        // The scripted box collects across the rows, so a row counts from here.
        const std::size_t before = m_boxes.ShownBoxes().size();
        // An answer is queued only where a box is due, so none is left over for a later row.
        if (c.message)
            m_boxes.Answer(MessageAnswer::Ok);
        // Leaving by its tab and by OK run the same check.
        EXPECT_EQ(sheet.SetActivePage(1), c.message == 0);
        if (c.message == 0)
            continue;
        ASSERT_EQ(m_boxes.ShownBoxes().size(), before + 1);
        EXPECT_EQ(m_boxes.ShownBoxes().back().text, Text(c.message));
        EXPECT_EQ(sheet.ActivePageIndex(), 0);
        EXPECT_EQ(sheet.focusWidget(), sheet.Page(0)->Control<QWidget>(c.focus));
        // accept runs the check a second time and shows the box again, so it needs an answer of
        // its own.
        m_boxes.Answer(MessageAnswer::Ok);
        sheet.accept();
        EXPECT_TRUE(sheet.isVisible());
        EXPECT_NE(sheet.result(), QDialog::Accepted);
    }
}

TEST_F(LinkSheetTest, JumpToFrameWithoutFramesCannotLeave)
{
    // Has to come before Open, which takes the list of frames as it then stands.
    m_frames.clear();
    CLinkProperties& sheet = Open(Link(kJumpToFrame));
    m_boxes.Answer(MessageAnswer::Ok);
    sheet.accept();
    EXPECT_NE(sheet.result(), QDialog::Accepted);
    EXPECT_EQ(Shown(), std::vector<std::string>{Text(strings::designer::kFrameLinkTargetMissing)});
    EXPECT_EQ(sheet.focusWidget(), On<QComboBox>(0, CLinkPropOne::kFrameList));
}

TEST_F(LinkSheetTest, WordDocumentsAreQuestioned)
{
    // The last extension of the file name is what counts, in either case: README.DOC asks,
    // Readme.doc.txt does not, and neither does a file in a folder named my.doc.
    const struct {
        std::string target;
        bool asks;
    } cases[] = {{"Readme.doc", true}, {"docs/README.DOC", true}, {"Readme.doc.txt", false}, {"Readme", false},
                 {"my.doc/Readme", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        // No keeps the sheet open with the target focused, Yes lets OK go through. A row that does
        // not ask ends after one round, as there is no answer to vary.
        for (const MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Yes}) {
            ObjectProps link = Link(kOpenDocument);
            link.target = c.target;
            CLinkProperties& sheet = Open(link);
            const std::size_t before = m_boxes.ShownBoxes().size();
            if (c.asks)
                m_boxes.Answer(answer);
            sheet.accept();
            const bool refused = c.asks && answer == MessageAnswer::No;
            EXPECT_EQ(sheet.result() == QDialog::Accepted, !refused);
            ASSERT_EQ(m_boxes.ShownBoxes().size(), before + (c.asks ? 1 : 0));
            if (!c.asks)
                break;
            EXPECT_EQ(m_boxes.ShownBoxes().back().text, Text(strings::designer::kWordDocumentWarning));
            EXPECT_EQ(m_boxes.ShownBoxes().back().buttons, MessageButtons::YesNo);
            if (refused) {
                EXPECT_EQ(sheet.focusWidget(), Edit(0, CLinkPropOne::kTarget));
            }
        }
    }
}

TEST_F(LinkSheetTest, BrowsedTargetsLoseTheirMountPoint)
{
    // /proc is a file system of its own on every Linux system.
    const struct {
        // stored is the chosen path relative to the mount point, with no leading slash.
        // /proc/self/../cpuinfo comes down to /proc/cpuinfo and then loses /proc. A folder that is
        // itself a mount point, /proc or /, leaves nothing.
        std::int32_t command;
        CScriptedFileDialogs::Kind dialog;
        std::string chosen, stored;
    } cases[] = {
        {kLaunchApplication, CScriptedFileDialogs::Kind::OpenFile, "/proc/version", "version"},
        {kOpenDocument, CScriptedFileDialogs::Kind::OpenFile, "/proc/self/../cpuinfo", "cpuinfo"},
        {kExploreFolder, CScriptedFileDialogs::Kind::ChooseFolder, "/proc", ""},
        {kExploreFolder, CScriptedFileDialogs::Kind::ChooseFolder, "/", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        ObjectProps link = Link(c.command);
        // A target to start from: the dialog must open at it, and the rows that store an empty
        // path show that it was replaced and not just left.
        link.target = "old/target";
        Open(link);
        if (c.dialog == CScriptedFileDialogs::Kind::OpenFile)
            m_dialogs.AnswerOpenFile(c.chosen);
        else
            m_dialogs.AnswerFolder(c.chosen);
        Click(0, CLinkPropOne::kBrowse);
        EXPECT_EQ(Edit(0, CLinkPropOne::kTarget)->text().toStdString(), c.stored);
        EXPECT_EQ(m_dialogs.ShownDialogs().back().request.initialPath, "old/target");
        m_sheet->accept();
        EXPECT_EQ(Result().target, c.stored);
    }
}

TEST_F(LinkSheetTest, BrowseDialogsByCommand)
{
    Open(Link(kLaunchApplication));
    // Browsing is for the target; the text typed here must come through the cancelled dialog
    // unchanged.
    Edit(0, CLinkPropOne::kCommandLine)->setText("typed");
    m_dialogs.Cancel(CScriptedFileDialogs::Kind::OpenFile);
    Click(0, CLinkPropOne::kBrowse);
    ASSERT_EQ(m_dialogs.ShownDialogs().size(), 1u);
    // Refers into the list of shown dialogs, so it is read before the next click adds to that
    // list.
    const FileDialogRequest& program = m_dialogs.ShownDialogs().back().request;
    EXPECT_EQ(program.title, Text(strings::designer::kSelectPathTitle));
    EXPECT_EQ(program.filter, Text(CLinkPropOne::kExecutablesFilter));
    EXPECT_EQ(program.defaultExtension, "") << "nothing is added to a program's name";
    EXPECT_EQ(Edit(0, CLinkPropOne::kCommandLine)->text().toStdString(), "typed");

    ChooseCommand(kOpenDocument);
    m_dialogs.Cancel(CScriptedFileDialogs::Kind::OpenFile);
    Click(0, CLinkPropOne::kBrowse);
    EXPECT_EQ(m_dialogs.ShownDialogs().back().request.filter, "");

    ChooseCommand(kExploreFolder);
    // Explore Folder asks through the folder dialog instead of the file dialog, so the cancel is
    // queued for that kind.
    m_dialogs.Cancel(CScriptedFileDialogs::Kind::ChooseFolder);
    Click(0, CLinkPropOne::kBrowse);
    EXPECT_EQ(m_dialogs.ShownDialogs().back().request.title, "Select a Folder to Explore");
    EXPECT_EQ(m_dialogs.ShownDialogs().size(), 3u);
}

TEST_F(LinkSheetTest, BrowsedPathTooLongIsRefusedNotCut)
{
    Open(Link(kOpenDocument));
    Edit(0, CLinkPropOne::kTarget)->setText("short");
    // 301 characters with the slash. The slash goes with the mount point, and the message names
    // the 300 that remain, still over the limit of 255.
    const std::string longPath = "/" + std::string(300, 'a');
    m_dialogs.AnswerOpenFile(longPath);
    m_boxes.Answer(MessageAnswer::Ok);
    Click(0, CLinkPropOne::kBrowse);
    ASSERT_EQ(m_boxes.ShownBoxes().size(), 1u);
    EXPECT_EQ(m_boxes.ShownBoxes()[0].text,
              DesignerStrings().Format(strings::designer::kPathTooLong, {longPath.substr(1), std::int64_t(255)}));
    EXPECT_EQ(Edit(0, CLinkPropOne::kTarget)->text().toStdString(), "short");
}

TEST_F(LinkSheetTest, ConsoleActionPage)
{
    // stored is the link's action, checked the button that must be on, given what OK writes back.
    // The 7 is replaced: after OK the record holds Nothing, even though no button was touched.
    const struct {
        std::int32_t stored;
        int checked;
        std::int32_t given;
    } cases[] = {
        {kActionHide, CLinkPropTwo::kHide, kActionHide},
        {kActionDisable, CLinkPropTwo::kDisable, kActionDisable},
        {kActionExit, CLinkPropTwo::kExit, kActionExit},
        {kActionNothing, CLinkPropTwo::kNothing, kActionNothing},
        {7, CLinkPropTwo::kNothing, kActionNothing},  // unknown: shown and kept as Nothing
    };
    for (const auto& c : cases) {
        ObjectProps link = Link(kQuit);
        link.action = c.stored;
        // Opened on page 1, so the values pass through the page's buttons instead of straight from
        // the record.
        Open(link, 1);
        EXPECT_TRUE(On<QRadioButton>(1, c.checked)->isChecked()) << "stored " << c.stored;
        m_sheet->accept();
        EXPECT_EQ(Result().action, c.given);
    }
    Open(Link(kQuit), 1);
    // The buttons exclude each other: clicking Disable must leave Hide off, and OK must take
    // Disable.
    Click(1, CLinkPropTwo::kDisable);
    EXPECT_FALSE(On<QRadioButton>(1, CLinkPropTwo::kHide)->isChecked());
    m_sheet->accept();
    EXPECT_EQ(Result().action, kActionDisable);
}

TEST_F(LinkSheetTest, VisualsShowTheRectangleAndCheckItsRange)
{
    ObjectProps link = Link(kQuit);
    link.rect = {10, 20, 110, 70};
    link.cursor = 7;  // a custom cursor the list does not offer
    CLinkProperties& sheet = Open(link, 2);
    EXPECT_EQ(Edit(2, CLinkPropThree::kLeft)->text().toStdString(), "10");
    EXPECT_EQ(Edit(2, CLinkPropThree::kTop)->text().toStdString(), "20");
    EXPECT_EQ(Edit(2, CLinkPropThree::kWidth)->text().toStdString(), "100");
    EXPECT_EQ(Edit(2, CLinkPropThree::kHeight)->text().toStdString(), "50");
    EXPECT_EQ(On<QComboBox>(2, CLinkPropThree::kCursorList)->currentText().toStdString(), "Arrow");

    const std::string range =
        DesignerStrings().Format(strings::designer::kIntegerOutOfRange, {std::int64_t(0), std::int64_t(3200)});
    // Three values the page must refuse and one it must take. 3200 is the highest value allowed
    // and 3201 the first beyond it; an empty field gets another message than a number out of
    // range.
    const struct {
        int field;
        const char* typed;
        std::string message;  // empty: accepted
    } cases[] = {
        {CLinkPropThree::kLeft, "3201", range},
        {CLinkPropThree::kWidth, "3201", range},
        {CLinkPropThree::kTop, "", Text(strings::designer::kIntegerExpected)},
        {CLinkPropThree::kLeft, "3200", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QLineEdit* field = Edit(2, c.field);
        // Put back after a refusal, or the bad value would make the next row fail on the wrong
        // field.
        const QString old = field->text();
        field->setText(QString::fromUtf8(c.typed));
        const std::size_t before = m_boxes.ShownBoxes().size();
        if (!c.message.empty())
            m_boxes.Answer(MessageAnswer::Ok);
        EXPECT_EQ(sheet.SetActivePage(3), c.message.empty());
        // The accepted row must come last: the sheet has moved on to page 3, and the 3200 is left
        // in the field for the result below.
        if (c.message.empty())
            break;
        ASSERT_EQ(m_boxes.ShownBoxes().size(), before + 1);
        EXPECT_EQ(m_boxes.ShownBoxes().back().text, c.message);
        EXPECT_EQ(sheet.focusWidget(), field);
        EXPECT_EQ(field->selectedText(), field->text());
        field->setText(old);
    }
    sheet.accept();
    const ObjectProps p = Result();
    // Moving left to 3200 keeps the width of 100, so right becomes 3300. The range applies to the
    // typed fields and not to the right edge worked out from them.
    EXPECT_EQ(p.rect, (RECT{3200, 20, 3300, 70}));
    EXPECT_EQ(p.cursor, 7) << "kept unless the user picks one";
}

TEST_F(LinkSheetTest, SoundGroupsFollowTheirCheckBoxes)
{
    CLinkProperties& sheet = Open(Link(kQuit), 3);
    for (int id : {CLinkPropFour::kOverSound, CLinkPropFour::kBrowseOver, CLinkPropFour::kPlayOver,
                   CLinkPropFour::kClickSound, CLinkPropFour::kBrowseClick, CLinkPropFour::kPlayClick})
        EXPECT_FALSE(On<QWidget>(3, id)->isEnabled()) << id;
    Click(3, CLinkPropFour::kHasClickSound);
    // Each box governs its own group: checking the click sound leaves the mouse-over one disabled.
    EXPECT_FALSE(Edit(3, CLinkPropFour::kOverSound)->isEnabled());
    for (int id : {CLinkPropFour::kClickSound, CLinkPropFour::kBrowseClick, CLinkPropFour::kPlayClick})
        EXPECT_TRUE(On<QWidget>(3, id)->isEnabled()) << id;

    // Both checked and both empty: the mouse-over group is reported first.
    Click(3, CLinkPropFour::kHasOverSound);
    // The same text for both groups, as the name put into it is empty in both; the focus is what
    // tells the two refusals apart.
    const std::string empty = DesignerStrings().Format(strings::designer::kSoundFileInvalid, {std::string()});
    m_boxes.Answer(MessageAnswer::Ok);
    EXPECT_FALSE(sheet.SetActivePage(0));
    EXPECT_EQ(sheet.focusWidget(), Edit(3, CLinkPropFour::kOverSound));
    // With the first group filled in, the next check gets as far as the second.
    Edit(3, CLinkPropFour::kOverSound)->setText("over.wav");
    m_boxes.Answer(MessageAnswer::Ok);
    sheet.accept();
    EXPECT_EQ(sheet.focusWidget(), Edit(3, CLinkPropFour::kClickSound));
    EXPECT_EQ(Shown(), (std::vector<std::string>{empty, empty}));
    Edit(3, CLinkPropFour::kClickSound)->setText("click.wav");
    // Both names are accepted although the test makes no such files: the check on OK does not look
    // for them.
    sheet.accept();
    ASSERT_EQ(sheet.result(), QDialog::Accepted);
    const ObjectProps p = Result();
    EXPECT_TRUE(p.hasOverSound && p.hasClickSound);
    EXPECT_EQ(p.overSound, "over.wav");
    EXPECT_EQ(p.clickSound, "click.wav");
}

TEST_F(LinkSheetTest, SoundButtonsTakeTheNamesAsTyped)
{
    ObjectProps link = Link(kQuit);
    link.hasOverSound = link.hasClickSound = true;
    // The stored names differ from those typed below, so a button that used the record instead of
    // the field would be noticed.
    link.overSound = "stored-over.wav";
    link.clickSound = "stored-click.wav";
    Open(link, 3);
    Edit(3, CLinkPropFour::kClickSound)->setText("typed-click.wav");
    Edit(3, CLinkPropFour::kOverSound)->setText("typed-over.wav");

    // Browsing one group keeps what was typed into the other.
    m_dialogs.AnswerOpenFile("/sounds/chosen.wav");
    Click(3, CLinkPropFour::kBrowseOver);
    const FileDialogRequest& request = m_dialogs.ShownDialogs().back().request;
    EXPECT_EQ(request.title, Text(strings::designer::kSelectSoundFileTitle));
    EXPECT_EQ(request.filter, Text(strings::designer::kSoundFilesFilter));
    EXPECT_EQ(request.defaultExtension, "wav");
    EXPECT_EQ(request.initialPath, "typed-over.wav");
    // A sound keeps its full path, unlike a target, which loses its mount point.
    EXPECT_EQ(Edit(3, CLinkPropFour::kOverSound)->text().toStdString(), "/sounds/chosen.wav");
    EXPECT_EQ(Edit(3, CLinkPropFour::kClickSound)->text().toStdString(), "typed-click.wav");

    // Play tries the typed name, which does not exist.
    m_boxes.Answer(MessageAnswer::Ok);
    Click(3, CLinkPropFour::kPlayClick);
    EXPECT_EQ(Shown(), std::vector<std::string>{DesignerStrings().Format(strings::designer::kSoundFileInvalid,
                                                                         {std::string("typed-click.wav")})});
    EXPECT_EQ(Edit(3, CLinkPropFour::kClickSound)->text().toStdString(), "typed-click.wav");
}

// The speaker button plays through the designer's sound output, here a
// scripted one: the sound plays until it is cut off or plays out.
TEST_F(LinkSheetTest, PlayRunsWhileTheSheetStaysOpenUntilPressedAgainOrClosed)
{
    CTempDir dir;
    ObjectProps link = Link(kQuit);
    link.hasClickSound = true;
    link.clickSound = dir.Write("long.wav", WaveOfSize(400));
    Open(link, 3);
    auto* play = On<CSheetSoundButton>(3, CLinkPropFour::kPlayClick);
    // The call returns while the sound is still playing, which is why the sheet can stay open and
    // the button can be pressed again to stop.
    play->click();
    ASSERT_TRUE(play->IsPlaying());
    ASSERT_EQ(m_sounds.Plays().size(), 1u);
    EXPECT_EQ(m_sounds.Plays()[0].path, link.clickSound);
    EXPECT_TRUE(m_sheet->isVisible());
    play->click();
    EXPECT_FALSE(play->IsPlaying());
    EXPECT_FALSE(m_sounds.IsPlaying());
    EXPECT_EQ(m_sounds.Plays().size(), 1u) << "the second press only stops";

    play->click();
    ASSERT_TRUE(play->IsPlaying());
    // Ends the sound as if it had reached its end; the button must then drop back by itself, with
    // no press.
    m_sounds.PlayOut();
    EXPECT_FALSE(play->IsPlaying()) << "played out";
    play->click();
    ASSERT_TRUE(play->IsPlaying()) << "a press after the end plays again";
    m_sheet->reject();
    EXPECT_FALSE(m_sounds.IsPlaying()) << "closing the sheet stops the sound";
    EXPECT_TRUE(m_boxes.ShownBoxes().empty());
}

TEST_F(LinkSheetTest, PlayWithoutASoundDeviceSaysSoOfAGoodWave)
{
    CTempDir dir;
    ObjectProps link = Link(kQuit);
    link.hasClickSound = link.hasOverSound = true;
    link.clickSound = dir.Write("good.wav", WaveOfSize(46));
    const std::vector<std::uint8_t> bad(16, 'x');  // no RIFF header
    link.overSound = dir.Write("bad.wav", bad);
    // Makes the output turn these bytes down, so that with the device missing too the bad file has
    // two reasons to fail.
    m_sounds.Refuse(bad);
    m_sounds.SetNoDevice(true);
    Open(link, 3);
    // A bad file is reported as bad even without a device; the missing device is named for the
    // wave that could have been played.
    const struct {
        int play;
        std::string message;
    } cases[] = {
        {CLinkPropFour::kPlayClick, DesignerStrings().Format(strings::designer::kNoSoundDevice, {link.clickSound})},
        {CLinkPropFour::kPlayOver, DesignerStrings().Format(strings::designer::kSoundFileInvalid, {link.overSound})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        m_boxes.Answer(MessageAnswer::Ok);
        Click(3, c.play);
        EXPECT_EQ(Shown().back(), c.message);
        EXPECT_FALSE(On<CSheetSoundButton>(3, c.play)->IsPlaying());
    }
    // Two presses, two boxes: a play that fails says so once.
    EXPECT_EQ(Shown().size(), 2u);
}

}  // namespace
