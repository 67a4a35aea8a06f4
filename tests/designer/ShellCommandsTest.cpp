// The designer's commands: keys of the accelerator table, refusal of a
// disabled command, the tool modes, the bars and their layout across a
// restart, the status bar and the help program.

#include "tests/designer/DesignerFixture.h"
#include "tests/designer/ProjectFixture.h"

#include "platform/desktop/DriveRoot.h"
#include "platform/gui/QtStoredText.h"
#include "platform/core/ScreenMetrics.h"
#include "resources/StringTables.h"
#include "tests/support/TempDir.h"
#include "designer/art/DesignerArt.h"
#include "designer/editor/DesignerFrame.h"
#include "designer/editor/FrameEditView.h"
#include "designer/shell/AcceleratorFilter.h"
#include "designer/shell/CommandDispatcher.h"
#include "designer/shell/CommandIds.h"
#include "designer/shell/DesignerEvents.h"
#include "designer/shell/FramesBar.h"
#include "designer/shell/FramesTree.h"
#include "designer/shell/ProjectFiles.h"
#include "designer/properties/TextAttrBar.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QEventLoop>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <cmath>
#include <set>
#include <cstring>

using namespace designer;

namespace {

// Records the command ids the dispatcher reports to its observer, so a test can compare what a key
// led to with what it should lead to.
class CommandsTest : public DesignerTest {
protected:
    // Key tests need the window active, or no widget would have the focus. The observer is set
    // last, so nothing dispatched during the start is recorded. The ASSERT leaves only this
    // helper, not the test that called it.
    void StartActive()
    {
        Start();
        Window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
        Window().Dispatcher().SetObserver([this](int id) { m_reached.push_back(id); });
    }

    // The commands a key reached.
    std::vector<int> Press(QKeyCombination keys)
    {
        // Emptied for each key, so the result holds this key's commands alone, and an empty result
        // means the key reached none.
        m_reached.clear();
        // The key goes where a real keyboard would send it, to the widget with the focus. The main
        // window stands in when nothing has it.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : &Window(), keys.key(), keys.keyboardModifiers());
        Settle();
        return m_reached;
    }

    std::vector<int> m_reached;
};

TEST_F(CommandsTest, EveryAcceleratorReachesItsCommand)
{
    StartActive();
    // Nothing a key runs may open a box or a dialog here: run none, watch only.
    Window().Dispatcher().SetChain({});
    // Comparing with a list of one id also catches a key that reaches its command twice or reaches
    // a second one along with it.
    for (const Accelerator& a : AcceleratorTable()) {
        EXPECT_EQ(Press(a.keys), std::vector<int>{a.command})
            << QKeySequence(a.keys).toString().toStdString() << " should reach " << a.command;
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "no menu opened";
    }
}

TEST_F(CommandsTest, AltKeysOfTheTableAreNotMenuMnemonics)
{
    StartActive();
    // Each tool key is pressed while another tool is active, so a key swallowed by a menu would
    // show as a missing id and, where the mode is checked, as the previous tool still set.
    EXPECT_EQ(Press(QKeyCombination(Qt::AltModifier, Qt::Key_T)), std::vector<int>{cmd::kText});
    EXPECT_EQ(Window().ToolMode(), kToolText);
    EXPECT_EQ(Press(QKeyCombination(Qt::AltModifier, Qt::Key_L)), std::vector<int>{cmd::kLink});
    EXPECT_EQ(Window().ToolMode(), kToolLink);
    EXPECT_EQ(Press(QKeyCombination(Qt::AltModifier, Qt::Key_I)), std::vector<int>{cmd::kImage});
    EXPECT_EQ(Press(QKeyCombination(Qt::AltModifier, Qt::Key_P)), std::vector<int>{cmd::kPointer});
    EXPECT_EQ(Window().ToolMode(), kToolPointer);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(CommandsTest, ATextEntryKeepsItsEditingKeys)
{
    StartActive();
    // The entry is put on a bar of the main window, so it has the focus while the window's
    // accelerators are still in force. The ASSERT on the focus matters: without it the keys would
    // go elsewhere and the test would prove nothing about text entries.
    auto* edit = new QLineEdit(&Window());
    Window().Bar(145)->addWidget(edit);
    edit->setFocus();
    Settle();
    ASSERT_EQ(QApplication::focusWidget(), edit);
    Window().Dispatcher().SetChain({});
    // These keys mean something to a line edit: undo, copy, paste and moving by a word. An empty
    // result shows that the entry kept them and no command saw them.
    for (QKeyCombination keys : {QKeyCombination(Qt::ControlModifier, Qt::Key_Z), QKeyCombination(Qt::ControlModifier, Qt::Key_C),
                                 QKeyCombination(Qt::ControlModifier, Qt::Key_V), QKeyCombination(Qt::ShiftModifier, Qt::Key_Insert),
                                 QKeyCombination(Qt::ControlModifier, Qt::Key_Left)})
        EXPECT_TRUE(Press(keys).empty()) << QKeySequence(keys).toString().toStdString();
    // Keys without an editing meaning still reach their commands from inside the entry. The empty
    // chain keeps them from building or saving here.
    EXPECT_EQ(Press(QKeyCombination(Qt::NoModifier, Qt::Key_F5)), std::vector<int>{cmd::kBuildConsole});
    EXPECT_EQ(Press(QKeyCombination(Qt::ControlModifier, Qt::Key_S)), std::vector<int>{cmd::kSave});
}

TEST_F(CommandsTest, ADisabledCommandNeverRuns)
{
    StartActive();
    // Test Console is disabled without a build folder; Save of an
    // untitled project opens its dialog, Save of a named unchanged one
    // does nothing.
    EXPECT_FALSE(Window().Dispatcher().State(cmd::kTestConsole).enabled);
    // Dispatch returns false both for a command whose state is disabled and for one that no window
    // handles, so callers can't tell the two apart by the result.
    EXPECT_FALSE(Window().Dispatcher().Dispatch(cmd::kTestConsole));
    EXPECT_FALSE(Window().Dispatcher().Dispatch(cmd::kUndo));
    EXPECT_FALSE(Window().Dispatcher().Dispatch(cmd::kUnhandledAltRight)) << "no window handles it";
    const CTempDir dir;
    // One answer is queued for one dialog. The first Ctrl+S uses it and gives the project its
    // name; the second finds a named project without changes, so the count of shown dialogs stays
    // at 1.
    m_dialogs.AnswerSaveFile(dir.File("named.omd"));
    Press(QKeyCombination(Qt::ControlModifier, Qt::Key_S));
    ASSERT_EQ(m_dialogs.ShownDialogs().size(), 1u);
    Press(QKeyCombination(Qt::ControlModifier, Qt::Key_S));
    EXPECT_EQ(m_dialogs.ShownDialogs().size(), 1u) << "no second save";
    // The loop goes idle: the buttons follow the states.
    QEventLoop idle;
    // Button states are brought up to date when the event loop has nothing left to do, so a real
    // loop runs for 20 milliseconds before the action is read.
    QTimer::singleShot(20, &idle, &QEventLoop::quit);
    idle.exec();
    EXPECT_FALSE(Window().Dispatcher().FindAction(cmd::kSave)->isEnabled()) << "the button follows";
}

TEST_F(CommandsTest, EveryCommandFirstRunsTheHookThatEndsAnEdit)
{
    StartActive();
    int ended = 0;
    // The hook is reached by three routes, one command each: an accelerator, a triggered action
    // and a direct Dispatch. Together they make the 3 expected below. The last one is refused,
    // which shows that the hook runs before the state is checked.
    Window().Dispatcher().SetBeforeCommand([&] { ++ended; });
    Press(QKeyCombination(Qt::AltModifier, Qt::Key_T));
    Window().Dispatcher().FindAction(cmd::kNewFrame)->trigger();
    Settle();
    Window().Dispatcher().Dispatch(cmd::kTestConsole);  // disabled: the hook runs all the same
    EXPECT_EQ(ended, 3);
}

TEST_F(CommandsTest, ToolCommandsCheckTheirModeAndSetTheCursor)
{
    StartActive();
    CCommandDispatcher& d = Window().Dispatcher();
    d.Dispatch(cmd::kImage);
    // The check marks are refreshed here by hand, as the event loop is not left to go idle between
    // the command and the checks.
    d.RefreshActions();
    for (int id : {cmd::kPointer, cmd::kImage, cmd::kText, cmd::kLink})
        EXPECT_EQ(d.FindAction(id)->isChecked(), id == cmd::kImage) << id;
    // The view belongs to the first frame in the tree, so the project must have a frame by now;
    // at(0) throws if it has none.
    CFrameEditView* view = CDesignerFrame::Of(*Window().Tree().Frames().at(0)).View();
    ASSERT_NE(view, nullptr);
    // Pixmaps offer no comparison of their contents, so both are turned into images first. The hot
    // spot is compared separately because the picture doesn't include it.
    EXPECT_EQ(view->cursor().pixmap().toImage(), ImageToolCursor().pixmap().toImage());
    EXPECT_EQ(view->cursor().hotSpot(), ImageToolCursor().hotSpot());
    d.Dispatch(cmd::kPointer);
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
}

TEST_F(CommandsTest, BarsAreShownAndHiddenFromTheViewMenu)
{
    StartActive();
    CCommandDispatcher& d = Window().Dispatcher();
    struct Case {
        int command;
        QWidget* bar;
    };
    // The numbers are the ids under which the main window hands out its toolbars. The frames
    // window is a dock with an accessor of its own, but its command must behave in the same way.
    for (const Case& c : {Case{cmd::kViewToolbar, Window().Bar(59392)}, Case{cmd::kViewLayoutBar, Window().Bar(142)},
                          Case{cmd::kViewToolsBar, Window().Bar(145)}, Case{cmd::kViewTextAttrBar, Window().Bar(181)},
                          Case{cmd::kViewFramesWindow, &Window().FramesBar()}}) {
        ASSERT_NE(c.bar, nullptr);
        EXPECT_TRUE(d.State(c.command).checked);
        d.Dispatch(c.command);
        // isHidden tells whether the bar itself was hidden, whatever the state of its parents, so
        // the check doesn't depend on the window being on screen.
        EXPECT_TRUE(c.bar->isHidden());
        EXPECT_FALSE(d.State(c.command).checked);
        d.Dispatch(c.command);
        EXPECT_FALSE(c.bar->isHidden());
    }
}

TEST_F(CommandsTest, TheFramesBarComesBackAtItsSizeAfterItsCloseButton)
{
    StartActive();
    CFramesBar& bar = Window().FramesBar();
    Window().resizeDocks({&bar}, {260}, Qt::Horizontal);
    Settle();
    // The width is read back instead of assuming 260, since the dock layout may settle on another
    // value. What counts is that closing and showing the bar gives the same width again.
    const int width = bar.width();
    bar.close();
    Settle();
    EXPECT_TRUE(bar.isHidden());
    Window().Dispatcher().Dispatch(cmd::kViewFramesWindow);
    Settle();
    EXPECT_FALSE(bar.isHidden());
    EXPECT_EQ(bar.width(), width);
}

TEST_F(CommandsTest, TheBarLayoutComesBackAfterARestart)
{
    StartActive();
    // Two bars are moved and one is hidden, so the restart has to bring back both places and
    // visibility. The standard bar is left alone and checked at the end, to show that it stays at
    // the top.
    Window().addToolBar(Qt::BottomToolBarArea, Window().Bar(181));
    Window().addToolBar(Qt::LeftToolBarArea, Window().Bar(145));
    Window().Bar(142)->hide();
    // The close has to succeed before the objects are dropped. The window is destroyed before the
    // application, and Start then builds both anew, so what comes back can only come from what was
    // stored.
    ASSERT_TRUE(Close());
    m_window.reset();
    m_app.reset();
    Start();
    EXPECT_EQ(Window().toolBarArea(Window().Bar(181)), Qt::BottomToolBarArea);
    EXPECT_EQ(Window().toolBarArea(Window().Bar(145)), Qt::LeftToolBarArea);
    EXPECT_TRUE(Window().Bar(142)->isHidden());
    EXPECT_EQ(Window().toolBarArea(Window().Bar(59392)), Qt::TopToolBarArea);
}

// What the user sees of the bars: how large their pictures are, and whether
// all of their buttons are there without the overflow menu.
struct SBarsSeen
{
    std::vector<QSize> iconSizes;
    std::set<int> rows;        // the top edges the bars along the top stand at
    int hiddenButtons = 0;     // buttons only the "»" menu would reach
};

// Collects what the bars look like now, with the icon sizes in the order of the ids below. A test
// should let the window settle after a resize, or it reads the geometry from before the layout.
SBarsSeen SeeBars(designer::CMainFrame& window)
{
    SBarsSeen seen;
    for (int id : {59392, 145, 181, 142}) {
        QToolBar* bar = window.Bar(id);
        seen.iconSizes.push_back(bar->iconSize());
        // Only bars along the top add a row. The set keeps each top edge once, so three bars
        // standing side by side give a size of 1.
        if (window.toolBarArea(bar) == Qt::TopToolBarArea)
            seen.rows.insert(bar->geometry().top());
        // An action may have no widget, and a separator is no button, so both are passed over.
        // What remains and isn't visible was pushed into the overflow menu. A bar that is hidden
        // as a whole would have its buttons counted as well.
        for (QAction* action : bar->actions())
            if (QWidget* button = bar->widgetForAction(action); button && !action->isSeparator() && !button->isVisible())
                ++seen.hiddenButtons;
    }
    return seen;
}

// The standard, tools and text attribute bars stand in one row; the
// layout bar's fourteen buttons stand down the right edge, as drawing
// programs keep their arranging commands.
TEST_F(CommandsTest, AtFirstStartTheBarsFitOneRowOf1280Pixels)
{
    Start();
    Window().resize(1280, 800);
    Settle();
    EXPECT_EQ(Window().toolBarArea(Window().Bar(142)), Qt::RightToolBarArea);
    const SBarsSeen seen = SeeBars(Window());
    EXPECT_EQ(seen.iconSizes, std::vector<QSize>(4, QSize(kToolbarIconSize, kToolbarIconSize)));
    EXPECT_EQ(seen.rows.size(), 1u);
    EXPECT_EQ(seen.hiddenButtons, 0);
}

TEST_F(CommandsTest, SmallToolbarIconsShrinkEveryBarAndAreKeptOverARestart)
{
    // No keys are pressed here, so the window doesn't have to become active and a plain Start is
    // enough.
    Start();
    CCommandDispatcher& d = Window().Dispatcher();
    EXPECT_FALSE(d.State(cmd::kSmallToolbarIcons).checked);
    d.Dispatch(cmd::kSmallToolbarIcons);
    EXPECT_TRUE(d.State(cmd::kSmallToolbarIcons).checked);
    const std::vector<QSize> small(4, QSize(kSmallToolbarIconSize, kSmallToolbarIconSize));
    EXPECT_EQ(SeeBars(Window()).iconSizes, small);
    ASSERT_TRUE(Close());
    m_window.reset();
    m_app.reset();
    Start();
    EXPECT_EQ(SeeBars(Window()).iconSizes, small);
    // The command toggles, so a second run after the restart brings back the large icons. This
    // also shows that the restored state is live and not just the stored sizes.
    Window().Dispatcher().Dispatch(cmd::kSmallToolbarIcons);
    EXPECT_EQ(SeeBars(Window()).iconSizes, std::vector<QSize>(4, QSize(kToolbarIconSize, kToolbarIconSize)));
}

TEST_F(CommandsTest, PositionPanesShowSigned16BitEdges)
{
    Start();
    EXPECT_EQ(Window().PositionTexts(), (QStringList{"Left:", "Top:", "Right:", "Bot.:"}));
    // Packs two edges into the halves of a 32-bit value. Going through 16 bits cuts off the sign
    // extension, which would otherwise overwrite the high half: -5 becomes 0xFFFB, and with 7
    // above it the result is 0x0007FFFB. The value is widened unsigned, so pack(-1, -1) gives
    // 4294967295 and not the -1 posted further down.
    const auto pack = [](int low, int high) { return std::int64_t((std::uint32_t(std::uint16_t(high)) << 16) | std::uint16_t(low)); };
    // The first value carries left and top, the second right and bottom. The event queue takes
    // ownership of the event, so it is created with new and not deleted here.
    QCoreApplication::postEvent(&Window(), new CDesignerEvent(kShowPositionEvent, pack(-5, 7), pack(300, -1)));
    Settle();
    EXPECT_EQ(Window().PositionTexts(), (QStringList{"Left: -5", "Top: 7", "Right: 300", "Bot.: -1"}));
    // A first value of -1 stands for no position: the panes go back to their bare labels.
    QCoreApplication::postEvent(&Window(), new CDesignerEvent(kShowPositionEvent, -1, 0));
    Settle();
    EXPECT_EQ(Window().PositionTexts(), (QStringList{"Left:", "Top:", "Right:", "Bot.:"}));
}

TEST_F(CommandsTest, AMissingHelpProgramSaysWhereItShouldBe)
{
    StartActive();
    const std::string folder = CDriveRoot::ProgramFolder();
    // The answer is queued before the key, because the box is shown and answered while the key is
    // being handled. The same holds for the tutorial below.
    m_boxes.Answer(MessageAnswer::Ok);
    Press(QKeyCombination(Qt::NoModifier, Qt::Key_F1));
    m_boxes.Answer(MessageAnswer::Ok);
    Window().Dispatcher().Dispatch(cmd::kTutorial);
    ASSERT_EQ(m_boxes.ShownBoxes().size(), 2u);
    EXPECT_EQ(m_boxes.ShownBoxes()[0].text,
              "Ombrix could not locate the help program.\n It's location should be:\n" + folder + "Help");
    EXPECT_EQ(m_boxes.ShownBoxes()[1].text,
              "Ombrix could not find the Tutorial program.\nIt's location should be:\n" + folder + "Tutorial");
}

// The default font is saved with the project: each change of it counts,
// so that a project whose only change is its default font asks to be saved.
TEST_F(CommandsTest, BoldItalicAndUnderlineChangeTheDefaultFontAndCountAChangeEach)
{
    StartActive();
    // A copy, not a reference, so it keeps the font as it was at the start whatever the keys
    // change.
    const LOGFONT before = App().Settings().m_defaultFont;
    EXPECT_EQ(before.lfWeight, 400);
    Press(QKeyCombination(Qt::ControlModifier, Qt::Key_B));
    Press(QKeyCombination(Qt::ControlModifier, Qt::Key_U));
    EXPECT_EQ(App().Settings().m_defaultFont.lfWeight, 700);
    EXPECT_EQ(App().Settings().m_defaultFont.lfUnderline, 1);
    EXPECT_EQ(App().Settings().m_defaultFont.lfItalic, 0);
    EXPECT_TRUE(Window().Dispatcher().State(cmd::kBold).checked);
    Press(QKeyCombination(Qt::ControlModifier, Qt::Key_B));
    EXPECT_EQ(App().Settings().m_defaultFont.lfWeight, 400);
    // Bold on, underline on and bold off make three changes. The weight is back at 400, but a
    // change that undoes an earlier one is still counted.
    EXPECT_EQ(App().ChangeCount(), 3);
}

struct StyleShown {
    bool bold, italic, underline;
};

// The three style buttons as the toolbar and menu show them.
StyleShown ShownStyle(CCommandDispatcher& dispatcher)
{
    // The actions are refreshed first, or the check marks could still show the state before the
    // last command.
    dispatcher.RefreshActions();
    return {dispatcher.Action(cmd::kBold)->isChecked(), dispatcher.Action(cmd::kItalic)->isChecked(),
            dispatcher.Action(cmd::kUnderline)->isChecked()};
}

// Checks the buttons and the font against the same expectation, so the two can't drift apart
// unnoticed. A weight from 600 up counts as bold, so 700 is bold and 400 is not. The text in when
// names the step in a failure message.
void ExpectShown(CCommandDispatcher& dispatcher, const LOGFONT& font, StyleShown expected, const char* when)
{
    const StyleShown shown = ShownStyle(dispatcher);
    EXPECT_EQ(shown.bold, expected.bold) << when;
    EXPECT_EQ(shown.italic, expected.italic) << when;
    EXPECT_EQ(shown.underline, expected.underline) << when;
    // What a new text gets.
    EXPECT_EQ(font.lfWeight >= 600, expected.bold) << when;
    EXPECT_EQ(font.lfItalic != 0, expected.italic) << when;
    EXPECT_EQ(font.lfUnderline != 0, expected.underline) << when;
}

// The face and size boxes as the bar shows them.
std::pair<QString, QString> ShownFaceAndSize(const CTextAttrBar& bar)
{
    return {bar.FaceBox()->currentText(), bar.SizeBox()->currentText()};
}

TEST_F(CommandsTest, TheStyleButtonsShowTheDefaultFontAfterNewAndOpen)
{
    StartActive();
    // A face this machine has, 24 points at the screen's resolution.
    const QString face = Window().TextAttrBar().FaceBox()->itemText(1);
    CProjectFixture project;
    project.AddFrame("Frame 1", 2, "Styled");
    LOGFONT& styled = project.Settings().m_defaultFont;
    styled.lfWeight = 700;
    styled.lfUnderline = 1;
    styled.lfItalic = 0;
    // A negative height asks for the size of the characters without the extra leading. At 96
    // pixels per inch 24 points are 24 * 96 / 72 = 32 pixels, stored as -32; the size box must
    // turn this back into 24.
    styled.lfHeight = -int(std::lround(24.0 * CScreenMetrics::LogicalPixelsPerInchY() / 72.0));
    std::memset(styled.lfFaceName, 0, sizeof styled.lfFaceName);
    // At most one byte less than the array is copied into the zeroed name, so a long face name is
    // cut short but still ends in a zero.
    std::memcpy(styled.lfFaceName, ToStored(face).c_str(), std::min(ToStored(face).size(), sizeof styled.lfFaceName - 1));
    const std::string path = project.Write();
    CCommandDispatcher& dispatcher = Window().Dispatcher();
    // A reference on purpose: it follows the settings through New and Open, so each check below
    // sees the font in force at that moment.
    const LOGFONT& font = App().Settings().m_defaultFont;
    ExpectShown(dispatcher, font, {false, false, false}, "at start");
    Press(QKeyCombination(Qt::ControlModifier, Qt::Key_B));
    Press(QKeyCombination(Qt::ControlModifier, Qt::Key_I));
    ExpectShown(dispatcher, font, {true, true, false}, "after Bold and Italic");
    m_boxes.Answer(MessageAnswer::No);  // the changed default font is not saved
    // Bold and Italic have changed the project, so New asks about saving first and takes the No
    // queued above. The new project then starts with the plain default font again.
    dispatcher.Dispatch(cmd::kNew);
    Settle();
    ExpectShown(dispatcher, font, {false, false, false}, "after New");
    EXPECT_EQ(ShownFaceAndSize(Window().TextAttrBar()).second, "12");
    EXPECT_EQ(ShownFaceAndSize(Window().TextAttrBar()).first.toLower(),
              FromStored(std::string(font.lfFaceName)).toLower());
    // The project made by New is unchanged, so opening another one asks nothing. The count of one
    // box at the end relies on this.
    ASSERT_TRUE(Window().Files().OpenDocumentFile(path));
    Settle();
    ExpectShown(dispatcher, font, {true, false, true}, "after opening a project with a bold underlined font");
    EXPECT_EQ(ShownFaceAndSize(Window().TextAttrBar()), (std::pair<QString, QString>{face, "24"}));
    Press(QKeyCombination(Qt::ControlModifier, Qt::Key_B));
    ExpectShown(dispatcher, font, {false, false, true}, "Bold takes the project's bold off");
    EXPECT_EQ(font.lfWeight, 400);
    // The count starts again with the opened project, so it shows the one Bold and none of the
    // earlier changes.
    EXPECT_EQ(App().ChangeCount(), 1) << "the project's default font changed";
    ASSERT_EQ(m_boxes.ShownBoxes().size(), 1u);
    EXPECT_EQ(m_boxes.ShownBoxes()[0].text, "Save changes to Untitled?");
}

}  // namespace
