#include "tests/designer/UndoFixtures.h"
#include "designer/undo/CopyCommands.h"

using namespace designer;

namespace {

using Objects = std::vector<CScreenObject*>;

class CopyCommandsTest : public CUndoFixture {};

RECT Offset(const RECT& r, int dx, int dy)
{
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

TEST_F(CopyCommandsTest, CopiesAreOneStepMovedByTheOffsetAndSelected)
{
    CTextObject* text = AddText("Words", {5, 6});
    CLinkObject* link = AddLink({50, 60, 90, 80});
    CImageObject* image = AddImage(m_red, {7, 8});
    const Objects originals = TopToBottom();
    std::vector<RECT> before;
    for (CScreenObject* o : originals)
        before.push_back(*o->GetRect());

    std::unique_ptr<CUndoCommand> step = CCopyCommands::PasteCopies(
        m_frame, m_fitter, m_resolver, {text, link, image}, {CCopyCommands::kStep, CCopyCommands::kStep});
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(TopToBottom(), originals) << "nothing enters the frame before the step is done";
    m_fitter.Answer({true, true, true});
    ASSERT_TRUE(step->Execute());
    m_history.Push(std::move(step));

    const Objects all = TopToBottom();
    ASSERT_EQ(all.size(), 6u);
    // Bottom to top in, each on top: the copies keep the originals' order.
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        CScreenObject* copy = all[i];
        EXPECT_EQ(copy->GetType(), originals[i]->GetType());
        EXPECT_EQ(*copy->GetRect(), Offset(before[i], 10, 10));
        EXPECT_TRUE(copy->IsHighlighted());
        EXPECT_EQ(*originals[i]->GetRect(), before[i]) << "the original stays";
    }
    EXPECT_EQ(static_cast<CTextObject*>(all[2])->GetText(), "Words");
    EXPECT_EQ(static_cast<CImageObject*>(all[0])->GetImageName(), m_red);
    EXPECT_EQ(m_nChanges, 1);

    m_history.Undo();
    EXPECT_EQ(TopToBottom(), originals);
    EXPECT_EQ(m_nChanges, 0);
    m_fitter.Answer({true, true, true});
    m_history.Redo();
    EXPECT_EQ(TopToBottom().size(), 6u);
}

TEST_F(CopyCommandsTest, NothingToCopyIsNoStep)
{
    EXPECT_EQ(CCopyCommands::PasteCopies(m_frame, m_fitter, m_resolver, {}, {10, 10}), nullptr);
}

// Where each paste of one clipboard goes: further each time into the same
// frame, from the copied place again in another frame or after a new copy.
TEST_F(CopyCommandsTest, EachFurtherPasteIntoTheSameFrameGoesTenPixelsFurther)
{
    CConsoleFrame other{m_resolver};
    struct Paste {
        CConsoleFrame* frame;  // null: a new copy
        int expected;
    };
    const Paste pastes[] = {
        {&m_frame, 0}, {&m_frame, 10}, {&m_frame, 20},  // again and again
        {&other, 0}, {&other, 10},                      // another frame starts at the copied place
        {&m_frame, 0},                                  // and so does a frame pasted into before
        {nullptr, 0}, {&m_frame, 0}, {&m_frame, 10},    // a new copy starts again
    };
    CPasteOffset offset;
    int step = 0;
    for (const Paste& p : pastes) {
        SCOPED_TRACE(step++);
        if (!p.frame) {
            offset.Reset();
            continue;
        }
        EXPECT_EQ(offset.Next(*p.frame), (POINT{p.expected, p.expected}));
    }
}

}  // namespace
