// Snapping in the editor: View > Snap to Grid brings drags, arrow keys,
// drawn links and resized links onto the grid; a drag meets smart guides
// (drawn while it lasts); Alt held turns both off; View > Show Grid shows
// the grid's dots.

#include "tests/designer/EditorFixture.h"

#include "model/ObjectProps.h"
#include "designer/editor/FrameWorkspace.h"
#include "designer/shell/CommandIds.h"

namespace {

class EditorSnapTest : public EditorTest {
protected:
    void Command(int id) { Window().Dispatcher().Dispatch(id); Settle(); m_view->setFocus(); Settle(); }
    // QTest::mouseMove takes no modifiers, so the moves are built by hand. They carry m and the
    // held left button, which keeps Alt down from the press to the release.
    void DragWith(QPoint from, QPoint to, Qt::KeyboardModifiers m)
    {
        QTest::mousePress(m_view, Qt::LeftButton, m, from);
        for (const QPoint at : {(from + to) / 2, to}) {
            QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(m_view->mapToGlobal(at)), Qt::NoButton,
                             Qt::LeftButton, m);
            QApplication::sendEvent(m_view, &move);
        }
        QTest::mouseRelease(m_view, Qt::LeftButton, m, to);
        Settle();
    }
};

TEST_F(EditorSnapTest, SnapToGridBringsDragsAndArrowKeysOntoTheGrid)
{
    StartWith([](CProjectFixture& p, CConsoleFrame& f) { p.AddLink(f, {21, 21, 61, 61}, kQuit); });
    // The command toggles, so a grid that was already on would be switched off by the next line.
    ASSERT_FALSE(Window().Dispatcher().State(cmd::kSnapToGrid).checked);
    Command(cmd::kSnapToGrid);
    EXPECT_TRUE(Window().Dispatcher().State(cmd::kSnapToGrid).checked);
    // The drag is (29, 10) and takes the corner from (21, 21) to (50, 31). The nearest multiples
    // of 8 are 48 and 32, and the link keeps its 40 x 40 size.
    DragWith({40, 40}, {69, 50}, Qt::NoModifier);
    EXPECT_EQ(*Objects()[0]->GetRect(), (RECT{48, 32, 88, 72})) << "(50, 31) rests on (48, 32)";
    Key(Qt::Key_Right);
    EXPECT_EQ(Objects()[0]->GetRect()->left, 56) << "the next grid line";
    Key(Qt::Key_Up);
    EXPECT_EQ(Objects()[0]->GetRect()->top, 24);
    // Alt held: where the mouse went.
    DragWith({76, 44}, {89, 55}, Qt::AltModifier);
    // From (56, 24) by (13, 11), with no rounding to multiples of 8.
    EXPECT_EQ(*Objects()[0]->GetRect(), (RECT{69, 35, 109, 75}));
    Command(cmd::kSnapToGrid);
    Key(Qt::Key_Right);
    EXPECT_EQ(Objects()[0]->GetRect()->left, 72) << "without the grid, three pixels";
}

TEST_F(EditorSnapTest, DrawnAndResizedLinksSnapToTheGrid)
{
    StartWith();
    Command(cmd::kSnapToGrid);
    Tool(cmd::kLink);
    // The answer hands the properties back unchanged, so the rectangle checked below comes from
    // the drawing alone.
    m_editors->AnswerOk([](const ObjectProps& p) { return p; });
    DragWith({13, 18}, {59, 43}, Qt::NoModifier);
    ASSERT_EQ(Objects().size(), 1u);
    // Each corner goes to its nearest crossing: (13, 18) to (16, 16) and (59, 43) to (56, 40).
    EXPECT_EQ(*Objects()[0]->GetRect(), (RECT{16, 16, 56, 40}));
    Tool(cmd::kPointer);
    Press({30, 30});
    Release({30, 30});
    // The bottom right handle, dragged.
    DragWith({56, 40}, {83, 75}, Qt::NoModifier);
    // Only the dragged corner moves: (83, 75) rests on (80, 72), and the top left stays at (16,
    // 16).
    EXPECT_EQ(*Objects()[0]->GetRect(), (RECT{16, 16, 80, 72}));
}

TEST_F(EditorSnapTest, ADragMeetsSmartGuidesWhichShowWhileItLasts)
{
    StartWith([](CProjectFixture& p, CConsoleFrame& f) {
        p.AddLink(f, {20, 20, 60, 60}, kQuit);
        p.AddLink(f, {100, 120, 160, 170}, kQuit);
    });
    Press({40, 40});
    Move({60, 40});
    Move({123, 43});  // the left edge at 103: 3 from the other's left edge
    // Grabbed before the release, as the guide is there only while the button is down.
    const QImage during = m_view->grab().toImage();
    const QRgb guide = qRgb(255, 0, 255);
    int guidePixels = 0;
    for (int y = 0; y < during.height(); ++y)
        guidePixels += during.pixel(100, y) == guide ? 1 : 0;
    // Asking for more than half the column tells a guide from a few stray pixels of that colour.
    EXPECT_GT(guidePixels, during.height() / 2) << "an upright guide at x = 100";
    Release({123, 43});
    Settle();
    // The mouse went (83, 3): the left edge is drawn from 103 to 100, while the top simply moves
    // from 20 to 23.
    EXPECT_EQ(*Objects()[0]->GetRect(), (RECT{100, 23, 140, 63}));
    const QImage after = m_view->grab().toImage();
    // At y = 100 the point lies between the two links, which cover 23 to 63 and 120 to 170, so
    // neither hides a guide left behind.
    EXPECT_NE(after.pixel(100, 100), guide) << "the guide goes with the drag";
    // Alt held: nothing draws the edge back onto the guide.
    DragWith({120, 40}, {128, 40}, Qt::AltModifier);
    EXPECT_EQ(*Objects()[0]->GetRect(), (RECT{108, 23, 148, 63}));
    // This leaves the edge at 102, nearer to 100 than the 103 that was drawn in above, so it is
    // Alt that keeps it there.
    DragWith({128, 40}, {122, 40}, Qt::AltModifier);
    EXPECT_EQ(*Objects()[0]->GetRect(), (RECT{102, 23, 142, 63}));
}

TEST_F(EditorSnapTest, ShowGridDotsTheFrameAtTheSpacing)
{
    StartWith();
    const QImage plain = m_view->Render();
    Command(cmd::kShowGrid);
    EXPECT_TRUE(Window().Dispatcher().State(cmd::kShowGrid).checked);
    const QImage grid = m_view->Render();
    const int spacing = CFrameWorkspace::GridSpacing();
    // The pixel positions below are written in multiples of 8 and hold for this spacing only.
    EXPECT_EQ(spacing, 8) << "unless the preferences say otherwise";
    EXPECT_NE(grid.pixel(8 * 5, 8 * 3), plain.pixel(8 * 5, 8 * 3)) << "a dot on a crossing";
    EXPECT_EQ(grid.pixel(8 * 5 + 3, 8 * 3 + 3), plain.pixel(8 * 5 + 3, 8 * 3 + 3)) << "none between";
    Command(cmd::kShowGrid);
    // Comparing whole images shows that switching the grid off leaves no dot anywhere.
    EXPECT_EQ(m_view->Render(), plain);
}

}  // namespace
