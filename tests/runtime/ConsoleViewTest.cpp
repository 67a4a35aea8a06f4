// The player's window and view on Qt's offscreen platform: painting,
// hover highlighting, cursors, clicks and frame changes, the window's style,
// icon and closing.

#include "runtime/ConsoleApp.h"
#include "tests/runtime/ConsoleFolder.h"
#include "runtime/ConsoleView.h"
#include "runtime/MainFrame.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/ScriptedSoundOutput.h"

#include <QApplication>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include "resources/icons/player.xpm"

namespace {

using namespace runtime;

// Indices into the console palette, not colours. The pixel checks below rely on 249 showing as
// pure red and 252 as pure blue.
constexpr std::uint8_t kRed = 249, kBlue = 252, kGreen = 250;

// A test describes its frames in m_folder first and then calls Start, which writes them to files
// and loads those into m_app. The window shows the loaded copies, so a frame or link reference got
// from m_folder is not the object on screen, and changes made to it after Start have no effect
// there.
class ViewTest : public ::testing::Test {
protected:
    void Start()
    {
        m_folder.Build();
        ASSERT_TRUE(m_app.Load("", "/"));
        m_window = std::make_unique<CMainFrame>(m_app);
        m_window->SetFrame(m_app.GetFirstFrame());
        m_window->show();
        // Clicked links are noted here and their commands not run. The pointers lead to objects of
        // the loaded console and are good only as long as m_app keeps it.
        View().SetLinkHandler([this](CLinkObject& link) { m_clicked.push_back(&link); });
        // Lets the first paint happen now, so that a paint count taken after Start is not raised
        // by it later.
        Settle();
    }
    CConsoleView& View() { return *m_window->View(); }
    void Settle() { QApplication::processEvents(); }
    // One flag for each object of the current frame, in list order, which for these tests is the
    // order in which the objects were added unless one was moved.
    std::vector<bool> Highlights()
    {
        std::vector<bool> flags;
        CConsoleFrame* f = View().GetFrame();
        for (CScreenObject* o : f->Objects())
            flags.push_back(o->IsHighlighted());
        return flags;
    }

    // Declared so that the window is destroyed before the application it refers to, and the folder
    // last, which puts the process back into its previous folder.
    CConsoleFolder m_folder;
    CScriptedMessageBox m_boxes;
    CScriptedSoundOutput m_sounds;
    CConsoleApp m_app{m_boxes, m_sounds};
    std::unique_ptr<CMainFrame> m_window;
    std::vector<CLinkObject*> m_clicked;
};

TEST_F(ViewTest, HoverHighlightsWhatOverlapsTheLinksUnderThePointer)
{
    CConsoleFrame& frame = m_folder.AddFrame(2, 200, 100);
    m_folder.AddLink(frame, {0, 0, 50, 50});       // link A
    m_folder.AddLink(frame, {40, 40, 90, 90});     // link B, overlapping A
    m_folder.AddImage(frame, {10, 10}, m_folder.Bitmap("under-a.bmp", 5, 5, kRed));
    m_folder.AddImage(frame, {80, 80}, m_folder.Bitmap("under-b.bmp", 5, 5, kRed));
    m_folder.AddImage(frame, {150, 10}, m_folder.Bitmap("elsewhere.bmp", 5, 5, kRed));
    Start();
    // Neither image is under the pointer. Each lights up because it overlaps a link that is: the
    // first lies at 10 to 15 inside A, the second at 80 to 85 inside B.
    View().HoverAt({45, 45});  // inside both links
    EXPECT_EQ(Highlights(), (std::vector<bool>{true, true, true, true, false}));
    View().HoverAt({20, 20});  // A only
    EXPECT_EQ(Highlights(), (std::vector<bool>{true, false, true, false, false}));
    View().HoverAt({120, 60});  // no link
    EXPECT_EQ(Highlights(), (std::vector<bool>(5, false)));
}

TEST_F(ViewTest, CursorsFollowTheLinkEntered)
{
    CConsoleFrame& frame = m_folder.AddFrame(2, 200, 100);
    m_folder.AddLink(frame, {0, 0, 50, 50}, kQuit, kCursorCrosshair);
    m_folder.AddLink(frame, {50, 0, 100, 50}, kQuit, kCursorIBeam);  // adjacent
    m_folder.AddLink(frame, {100, 0, 150, 50}, kQuit, 17);          // out of range
    Start();
    View().HoverAt({10, 10});
    EXPECT_EQ(View().cursor().shape(), Qt::CrossCursor);
    View().HoverAt({60, 10});
    EXPECT_EQ(View().cursor().shape(), Qt::IBeamCursor) << "straight into the adjacent link";
    // This link is entered from the one before it, so it is the I-beam that stays. An arrow
    // appears only once the pointer is off all links.
    View().HoverAt({110, 10});
    EXPECT_EQ(View().cursor().shape(), Qt::IBeamCursor) << "an unknown cursor keeps what showed";
    View().HoverAt({10, 80});
    EXPECT_EQ(View().cursor().shape(), Qt::ArrowCursor);
}

TEST_F(ViewTest, MovingWithoutAChangeDoesNotRepaint)
{
    CConsoleFrame& frame = m_folder.AddFrame(2, 200, 100);
    m_folder.AddLink(frame, {0, 0, 50, 50});
    m_folder.AddImage(frame, {10, 10}, m_folder.Bitmap("a.bmp", 5, 5, kRed));
    Start();
    const int before = View().PaintCount();
    View().HoverAt({100, 80});
    View().HoverAt({101, 81});
    Settle();
    EXPECT_EQ(View().PaintCount(), before);
    View().HoverAt({20, 20});
    Settle();
    // The link and the image are both highlighted by this move, yet the window is painted once.
    EXPECT_EQ(View().PaintCount(), before + 1) << "a highlight changed";
    View().HoverAt({21, 21});
    Settle();
    EXPECT_EQ(View().PaintCount(), before + 1) << "moving inside the link";
}

TEST_F(ViewTest, ClickRunsOnlyTheTopmostLinkAndClearsHighlights)
{
    CConsoleFrame& frame = m_folder.AddFrame(2, 200, 100);
    // The list runs from front to back, so the link added first lies on top. At (30, 30) both
    // links are hit, and the command that runs is this one's and not kQuit.
    CLinkObject& top = m_folder.AddLink(frame, {0, 0, 50, 50}, kJumpToFrame);
    m_folder.AddLink(frame, {20, 20, 80, 80}, kQuit);
    m_folder.AddImage(frame, {30, 30}, m_folder.Bitmap("a.bmp", 5, 5, kRed));
    Start();
    (void)top;
    View().HoverAt({30, 30});
    View().ClickAt({30, 30});
    ASSERT_EQ(m_clicked.size(), 1u);
    EXPECT_EQ(m_clicked[0]->m_nCommand, kJumpToFrame);
    // Cleared by the click itself, although the pointer has not left the links.
    EXPECT_EQ(Highlights(), (std::vector<bool>(3, false)));
    View().ClickAt({150, 90});
    EXPECT_EQ(m_clicked.size(), 1u) << "outside every link nothing happens";
}

TEST_F(ViewTest, TextsLieAboveImagesAndHighlightsShow)
{
    CConsoleFrame& frame = m_folder.AddFrame(2, 120, 60);
    m_folder.AddText(frame, {5, 5}, "MMMM", RGB(0, 255, 0), RGB(255, 0, 255));
    m_folder.AddLink(frame, {0, 0, 120, 60});
    // The image is higher in the list than nothing, lower than the text;
    // put one above the text in the list as well.
    m_folder.AddImage(frame, {0, 0}, m_folder.Bitmap("cover.bmp", 120, 60, kBlue, kBlue),
                      m_folder.Bitmap("lit.bmp", 120, 60, kRed, kRed));
    frame.BringToFront(frame.GetLastObject());
    Start();
    QImage plain = View().Render();
    // Well away from the text, near the lower right corner, so this is the image and not a letter.
    EXPECT_EQ(plain.pixel(110, 55), qRgb(0, 0, 255));
    int green = 0;
    // Pixels of the exact colour are counted and no letter shape is compared, as shapes depend on
    // the font found. This works because AddText asks for a font without antialiasing, which would
    // blend the edges.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 120; ++x)
            green += plain.pixel(x, y) == qRgb(0, 255, 0);
    EXPECT_GT(green, 20) << "the text shows over the image above it in the list";
    // The link covers the whole frame, so this one position lights both the image and the text.
    View().HoverAt({60, 30});
    QImage lit = View().Render();
    EXPECT_EQ(lit.pixel(110, 55), qRgb(255, 0, 0)) << "the hilite bitmap";
    int magenta = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 120; ++x)
            magenta += lit.pixel(x, y) == qRgb(255, 0, 255);
    EXPECT_GT(magenta, 20) << "the hilite colour";
}

TEST_F(ViewTest, JumpToAMissingFrameKeepsTheWindowAndShowsNothing)
{
    m_folder.AddFrame(2, 120, 60, "Main");
    m_folder.AddFrame(3, 200, 150, "Other");
    Start();
    const QSize view = View().size();
    // The request is only queued, and Qt deletes the event after delivery. Nothing changes until
    // Settle runs the event loop. There is no frame 9, so the view loses its frame while size and
    // title stay as they were.
    QCoreApplication::postEvent(m_window.get(), CMainFrame::ShowFrameRequest(9));
    Settle();
    EXPECT_EQ(View().GetFrame(), nullptr);
    EXPECT_EQ(View().size(), view);
    EXPECT_EQ(m_window->windowTitle(), "Main");
    QCoreApplication::postEvent(m_window.get(), CMainFrame::ShowFrameRequest(3));
    Settle();
    EXPECT_EQ(View().size(), QSize(200, 150));
    EXPECT_EQ(m_window->windowTitle(), "Other");
}

TEST_F(ViewTest, ADoubleClickRunsTheLinkOnce)
{
    CConsoleFrame& frame = m_folder.AddFrame(2, 200, 100);
    m_folder.AddLink(frame, {0, 0, 100, 100}, kLaunchApplication);
    Start();
    // Through the window, as the window system delivers it: Qt turns the
    // second press into a double click.
    QTest::mouseDClick(m_window->windowHandle(), Qt::LeftButton, {}, View().mapTo(m_window.get(), QPoint(30, 30)));
    Settle();
    EXPECT_EQ(m_clicked.size(), 1u);
    QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, View().mapTo(m_window.get(), QPoint(30, 30)));
    Settle();
    EXPECT_EQ(m_clicked.size(), 2u) << "a later click acts again";
}

// The window's decorations are exactly what the settings ask for; the user
// can neither resize nor maximise it, and the view shows the whole frame.
TEST_F(ViewTest, TheWindowHasAFixedSizeAndOnlyTheDecorationsAskedFor)
{
    m_folder.AddFrame(2, 123, 77);
    constexpr auto kButtons = Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint;
    // All the flags in present have to be set and all those in absent clear. Each row is checked
    // both ways because a flag too many is as wrong as one missing.
    struct Case { bool titleBar, systemMenu, clientEdge; int inset; Qt::WindowFlags present, absent; };
    // The client edge takes 2 pixels on each side and a missing title bar 1, so the third row has
    // 3 and its window measures 123 + 6 by 77 + 6, which is 129 by 83. That row also shows that
    // the system menu brings no buttons without a title bar.
    for (const Case& c : {
             Case{true, true, true, 2, Qt::WindowTitleHint | kButtons, Qt::WindowMaximizeButtonHint | Qt::FramelessWindowHint},
             Case{true, false, false, 0, Qt::WindowTitleHint, kButtons | Qt::WindowMaximizeButtonHint | Qt::FramelessWindowHint},
             Case{false, true, true, 3, Qt::FramelessWindowHint, Qt::WindowTitleHint | kButtons},
             Case{false, false, false, 1, Qt::FramelessWindowHint, Qt::WindowTitleHint | kButtons}}) {
        SCOPED_TRACE(testing::Message() << "title bar " << c.titleBar << ", system menu " << c.systemMenu
                                        << ", client edge " << c.clientEdge);
        m_folder.Settings().m_bTitleBar = c.titleBar;
        m_folder.Settings().m_bSystemMenu = c.systemMenu;
        m_folder.Settings().m_bClientEdge = c.clientEdge;
        // The settings reach the player only through the data file, so they are changed before
        // each build and read by a new application.
        m_folder.Build();
        CConsoleApp app(m_boxes, m_sounds);
        ASSERT_TRUE(app.Load("", "/"));
        CMainFrame window(app);
        window.SetFrame(app.GetFirstFrame());
        EXPECT_EQ(window.View()->size(), QSize(123, 77));
        EXPECT_EQ(window.Inset(), c.inset);
        const QSize outer(123 + 2 * c.inset, 77 + 2 * c.inset);
        EXPECT_EQ(window.size(), outer);
        // Equal minimum and maximum sizes are what keeps the user from resizing the window.
        EXPECT_EQ(window.minimumSize(), outer);
        EXPECT_EQ(window.maximumSize(), outer);
        const Qt::WindowFlags flags = window.windowFlags();
        EXPECT_EQ(flags & c.present, c.present);
        EXPECT_EQ(flags & c.absent, Qt::WindowFlags());
    }
}

TEST_F(ViewTest, CloseIsRefusedWhileTheWindowIsDisabled)
{
    m_folder.AddFrame(2, 120, 60);
    Start();
    int closed = 0;
    m_window->SetClosedHandler([&] { ++closed; });
    m_window->setEnabled(false);  // as the Disable console action does
    // close() returns false when the window refuses the close event. Being disabled does not keep
    // that event away, so the window has to turn it down itself, and the handler may run only when
    // closing succeeds.
    EXPECT_FALSE(m_window->close());
    EXPECT_TRUE(m_window->isVisible());
    EXPECT_EQ(closed, 0);
    m_window->setEnabled(true);
    EXPECT_TRUE(m_window->close());
    EXPECT_EQ(closed, 1) << "the player ends with its window";
}

TEST_F(ViewTest, TheWindowShowsThePlayersIcon)
{
    m_folder.AddFrame(2, 120, 60);
    Start();
    // Both images are brought to one format because QImage also compares formats. The icon is
    // asked for at the picture's own size, so no scaling changes its pixels.
    const QImage expected = QImage(kPlayerIcon).convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(m_window->windowIcon().pixmap(expected.size()).toImage().convertToFormat(QImage::Format_ARGB32), expected);
}

}  // namespace
