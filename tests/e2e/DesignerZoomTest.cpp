// The frame editor's zoom on a real X server: at 200 % a picture's pixels
// are squares of two by two screen pixels, and Fit Frame brings all of a
// frame larger than the screen into sight, its far corner included.

#include "tests/e2e/DesignerSession.h"
#include "tests/e2e/ScreenShot.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr std::uint32_t kRed = 0xFF0000;  // the console palette's entry 249

class DesignerZoomTest : public DesignerSession {
protected:
    // Every pixel of the screen rectangle (left, top, width, height) in rgb.
    bool Solid(const CScreenShot& shot, int left, int top, int width, int height, std::uint32_t rgb) const
    {
        for (int y = top; y < top + height; ++y)
            for (int x = left; x < left + width; ++x)
                if (shot.Pixel(x, y) != rgb)
                    return false;
        return true;
    }
};

TEST_F(DesignerZoomTest, CtrlTwoShowsATwentyPixelPictureAsFortyScreenPixels)
{
    // The bitmap's first pixel is another colour; the rest is red.
    m_project.AddImage(*m_pFrame, {100, 60}, m_project.Bitmap("red.bmp", 20, 20, 249));
    ASSERT_NO_FATAL_FAILURE(StartOnProject());
    const std::optional<CXWindows::Rect> actual = WaitForBlock(kFrameColour, kFrameWidth, kFrameHeight);
    ASSERT_TRUE(actual) << "the frame at actual size";
    EXPECT_TRUE(Solid(CScreenShot(m_xvfb.DisplayName()), actual->x + 101, actual->y + 61, 19, 19, kRed));

    ASSERT_NO_FATAL_FAILURE(Press(m_main, "ctrl+2"));
    const std::optional<CXWindows::Rect> zoomed = WaitForBlock(kFrameColour, 2 * kFrameWidth, 2 * kFrameHeight);
    ASSERT_TRUE(zoomed) << "the frame at 200 %";
    ASSERT_TRUE(WaitForTitle(MainTitle(m_file))) << Title();
    const CScreenShot shot(m_xvfb.DisplayName());
    const int left = zoomed->x + 200, top = zoomed->y + 120;
    EXPECT_TRUE(Solid(shot, left + 2, top + 2, 38, 38, kRed)) << "38 x 38 red past the first pixel's square";
    EXPECT_FALSE(Solid(shot, left, top, 2, 2, kRed)) << "the first pixel is a 2 x 2 square of its own";
    EXPECT_TRUE(Solid(shot, left + 40, top, 1, 40, kFrameColour)) << "the picture ends 40 pixels across";
    EXPECT_TRUE(Solid(shot, left, top + 40, 40, 1, kFrameColour)) << "and 40 down";
}

TEST_F(DesignerZoomTest, CtrlZeroBringsALargeFramesFarCornerOnScreen)
{
    m_pFrame->SetSize(2000, 1600);
    // A red square in the far corner.
    m_project.AddImage(*m_pFrame, {1960, 1560}, m_project.Bitmap("corner.bmp", 40, 40, 249));
    ASSERT_NO_FATAL_FAILURE(StartOnProject());
    // At actual size the frame is larger than the screen.
    // It fills the workspace, the middle of the screen too.
    ASSERT_TRUE(WaitFor(
        [&] {
            const CScreenShot shot(m_xvfb.DisplayName());
            return shot.Pixel(shot.Width() * 2 / 3, shot.Height() / 2) == kFrameColour;
        },
        kTimeout))
        << "the frame's editor";
    EXPECT_FALSE(FindBlock(kFrameColour, 2000, 1600));

    ASSERT_NO_FATAL_FAILURE(Press(m_main, "ctrl+0"));
    // Whichever step fits the screen, the whole frame shows at it.
    std::optional<CXWindows::Rect> whole;
    int percent = 0;
    ASSERT_TRUE(WaitFor(
        [&] {
            for (const auto& [p, width, height] : {std::tuple{50, 1000, 800}, {33, 666, 533}, {25, 500, 400}})
                if ((whole = FindBlock(kFrameColour, width, height))) {
                    percent = p;
                    return true;
                }
            return false;
        },
        kTimeout))
        << "the whole frame on the screen";
    const CScreenShot shot(m_xvfb.DisplayName());
    const int square = percent == 50 ? 20 : percent == 33 ? 13 : 10;
    // The far corner's square, its last screen pixels the frame's last.
    EXPECT_TRUE(Solid(shot, whole->x + whole->width - square + 2, whole->y + whole->height - square + 2, square - 2,
                      square - 2, kRed))
        << percent << " %";
    EXPECT_LT(whole->x + whole->width, shot.Width());
    EXPECT_LT(whole->y + whole->height, shot.Height());
}

}  // namespace
