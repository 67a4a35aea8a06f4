/*
 * Checks the commands that change an object already in its frame. Moves and link resizes are built
 * after the change has been made, so their tests start with Undo. Property commands for texts,
 * links and images carry the new values and apply them in Execute. The commands are driven
 * directly, without a history, and the image tests also answer the fitter, which can refuse a
 * change in either direction.
 */
#include "tests/designer/UndoFixtures.h"
#include "designer/undo/ImagePropsCmd.h"
#include "designer/undo/LinkPropsCmd.h"
#include "designer/undo/MoveObjectCmd.h"
#include "designer/undo/ResizeLinkCmd.h"
#include "designer/undo/TextPropsCmd.h"

using namespace designer;

namespace {

using EditCmdsTest = CUndoFixture;

TEST_F(EditCmdsTest, AMoveIsRecordedAfterItHappened)
{
    ObjectProps p = ImageProps(m_red, {10, 20});
    // The hilite bitmap is 3 by 5 and the image 6 by 4, so the two rectangles differ and a hilite
    // left behind by a move would show.
    p.hasHiliteImage = true;
    p.hiliteImageFile = m_blue;
    CImageObject* image = Add(std::make_unique<CImageObject>(m_resolver, p));
    image->SaveOrigin();
    image->Offset(5, -3);
    // The command is given only the old origin, so the place that Redo returns to has to be taken
    // from the image, which must already have moved. Offset (5, -3) takes (10, 20) to (15, 17).
    CMoveObjectCmd move(*image, *image->GetSavedOrigin());

    EXPECT_TRUE(move.Undo());
    EXPECT_EQ(*image->GetRect(), (RECT{10, 20, 16, 24}));
    EXPECT_EQ(image->GetHiliteRect(), (RECT{10, 20, 13, 25})) << "the hilite moves with the image";
    EXPECT_TRUE(move.Redo());
    EXPECT_EQ(*image->GetRect(), (RECT{15, 17, 21, 21}));
    EXPECT_EQ(image->GetHiliteRect(), (RECT{15, 17, 18, 22}));
}

TEST_F(EditCmdsTest, ALinkResizeIsRecordedAfterItHappened)
{
    CLinkObject* link = AddLink({10, 10, 20, 20});
    // As with a move, the link already has its new rectangle when the command is built, and only
    // the old one is passed in.
    link->SetRect({5, 10, 40, 25});
    CResizeLinkCmd resize(*link, {10, 10, 20, 20});
    EXPECT_TRUE(resize.Undo());
    EXPECT_EQ(*link->GetRect(), (RECT{10, 10, 20, 20}));
    EXPECT_TRUE(resize.Redo());
    EXPECT_EQ(*link->GetRect(), (RECT{5, 10, 40, 25}));
}

TEST_F(EditCmdsTest, TextPropertiesChangeAndComeBack)
{
    CTextObject* text = AddText("Old", {10, 20});
    text->SetRect({10, 20, 34, 30});  // as last drawn
    CTextPropsCmd props(*text, "Newer", TestFont("Serif", -24), RGB(7, 7, 7), RGB(8, 8, 8), POINT{30, 25});

    struct Expected {
        const char* text;
        LOGFONT font;
        COLORREF textColor, hiliteColor;
        RECT rect;  // the size stays until the text is drawn again
    };
    const Expected after{"Newer", TestFont("Serif", -24), RGB(7, 7, 7), RGB(8, 8, 8), {30, 25, 54, 35}};
    const Expected before{"Old", TestFont(), RGB(1, 1, 1), RGB(2, 2, 2), {10, 20, 34, 30}};
    // The ASSERT inside leaves only this lambda, not the test; it keeps the next line from reading
    // through a null font.
    auto check = [&](const Expected& e) {
        EXPECT_EQ(text->GetText(), e.text);
        ASSERT_NE(text->GetFont(), nullptr);
        EXPECT_EQ(text->GetFont()->GetLogFont(), e.font);
        EXPECT_EQ(text->GetTextColor(), e.textColor);
        EXPECT_EQ(text->GetHiliteColor(), e.hiliteColor);
        EXPECT_EQ(*text->GetRect(), e.rect);
    };
    ASSERT_TRUE(props.Execute());
    check(after);
    // Stands in for a redraw that makes the text 40 by 19. Undo and Redo then bring back only the
    // corner and keep this size: (10, 20) gives a right edge of 50 and a bottom of 39, and (30,
    // 25) gives 70 and 44.
    text->SetRect({30, 25, 70, 44});  // drawn in its new font
    EXPECT_TRUE(props.Undo());
    check({"Old", before.font, before.textColor, before.hiliteColor, {10, 20, 50, 39}});
    EXPECT_TRUE(props.Redo());
    check({"Newer", after.font, after.textColor, after.hiliteColor, {30, 25, 70, 44}});
}

TEST_F(EditCmdsTest, LinkPropertiesChangeAndComeBack)
{
    CLinkObject* link = AddLink({10, 10, 50, 30});
    ObjectProps jump;
    link->GetProps(jump);
    jump.command = kJumpToFrame;
    jump.frame = 3;
    // Set directly and not through a command, so the link has a command and frame of its own for
    // Undo to bring back.
    link->SetProps(jump);

    ObjectProps web = jump;
    web.command = kWebHyperlink;
    web.url = "http://example.org/";
    web.rect = {0, 0, 20, 20};
    web.cursor = kCursorHand;
    CLinkPropsCmd props(*link, web);
    ASSERT_TRUE(props.Execute());
    EXPECT_EQ(link->m_nCommand, kWebHyperlink);
    EXPECT_EQ(link->m_strURL, "http://example.org/");
    EXPECT_EQ(*link->GetRect(), (RECT{0, 0, 20, 20}));
    EXPECT_TRUE(props.Undo());
    EXPECT_EQ(link->m_nCommand, kJumpToFrame);
    EXPECT_EQ(link->m_nFrame, 3);
    // The jump properties left the cursor as the link was built, so Undo has to restore that one
    // and not the hand.
    EXPECT_EQ(link->m_nCursor, kCursorArrow);
    EXPECT_EQ(*link->GetRect(), (RECT{10, 10, 50, 30}));
    EXPECT_TRUE(props.Redo());
    EXPECT_EQ(link->m_nCommand, kWebHyperlink);
}

class ImagePropsTest : public CUndoFixture {
protected:
    // The red image at (10, 20) becomes the blue one at (30, 40), transparent,
    // with the red one as its hilite.
    CImagePropsCmd MakeBlue() { return CImagePropsCmd(m_fitter, *m_image, m_blue, true, m_red, true, POINT{30, 40}); }

    // Holds before Execute and after Undo. The command is still alive during the check and names
    // the blue bitmap, yet its count is 0: only the image holds references.
    void ExpectRed()
    {
        EXPECT_EQ(m_image->GetImageName(), m_red);
        EXPECT_FALSE(m_image->HasHilite());
        EXPECT_FALSE(m_image->IsTransparent());
        EXPECT_EQ(*m_image->GetRect(), (RECT{10, 20, 16, 24}));
        EXPECT_EQ(m_catalog.GetRefs(m_red), 1);
        EXPECT_EQ(m_catalog.GetRefs(m_blue), 0);
    }
    // Red still counts 1 because it is now the hilite, while blue is the image itself.
    void ExpectBlue()
    {
        EXPECT_EQ(m_image->GetImageName(), m_blue);
        EXPECT_TRUE(m_image->HasHilite());
        EXPECT_EQ(m_image->GetHiliteName(), m_red);
        EXPECT_TRUE(m_image->IsTransparent());
        EXPECT_EQ(*m_image->GetRect(), (RECT{30, 40, 33, 45})) << "the new bitmap's size";
        EXPECT_EQ(m_catalog.GetRefs(m_red), 1);
        EXPECT_EQ(m_catalog.GetRefs(m_blue), 1);
    }

    // Initialised after the base fixture, so the resolver and frame it needs exist by then. The
    // frame owns the image; this pointer only borrows it.
    CImageObject* m_image = AddImage(m_red, {10, 20});
};

TEST_F(ImagePropsTest, ChangeAndComeBackFittedEachWay)
{
    CImagePropsCmd props = MakeBlue();
    m_fitter.Answer({true});
    ASSERT_TRUE(props.Execute());
    ExpectBlue();
    m_fitter.Answer({true});
    EXPECT_TRUE(props.Undo());
    ExpectRed();
    m_fitter.Answer({true});
    EXPECT_TRUE(props.Redo());
    ExpectBlue();
    // One question each for Execute, Undo and Redo, all about the same image.
    EXPECT_EQ(m_fitter.asked, (std::vector<const CScreenObject*>(3, m_image)));
}

TEST_F(ImagePropsTest, ADeclinedFitKeepsWhatWasThere)
{
    CImagePropsCmd props = MakeBlue();
    m_fitter.Answer({false});
    EXPECT_FALSE(props.Execute());
    ExpectRed();

    // The first answer lets Execute through and the second refuses the Undo, which must leave the
    // image blue and not halfway between.
    m_fitter.Answer({true, false});
    ASSERT_TRUE(props.Execute());
    EXPECT_FALSE(props.Undo());
    ExpectBlue();
}

TEST_F(ImagePropsTest, AMoveKeepsTheBitmapAndItsSize)
{
    // The same bitmap is named again, so its count must end at 1 and the size stay 6 by 4: (50,
    // 60) gives (56, 64).
    CImagePropsCmd props(m_fitter, *m_image, m_red, false, "", false, POINT{50, 60});
    m_fitter.Answer({true, true});
    ASSERT_TRUE(props.Execute());
    EXPECT_EQ(*m_image->GetRect(), (RECT{50, 60, 56, 64}));
    EXPECT_EQ(m_catalog.GetRefs(m_red), 1);
    ASSERT_TRUE(props.Undo());
    EXPECT_EQ(*m_image->GetRect(), (RECT{10, 20, 16, 24}));
}

}  // namespace
