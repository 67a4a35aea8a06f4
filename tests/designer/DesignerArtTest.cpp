// The designer's compiled-in pictures: every toolbar command has its own
// readable picture, and the tool cursors and program icons have the sizes
// the window system expects.

#include "designer/art/DesignerArt.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// The commands of the standard, layout, tools and text attribute bars.
const std::vector<int> kToolbarCommands = {
    57600, 57601, 57603, 32813, 57635, 57634, 57637, 57643, 57644, 32880,
    32776, 32777, 32778, 32779, 32932, 32933, 32781, 32780, 32782, 32783, 32865, 32866, 32773, 32774,
    32800, 32806, 32802, 32805, 32842, 32861, 32818, 32812, 32775,
    32821, 32824, 32823,
};

const QSize kPictureSize(16, 15);

struct SPixels
{
    int transparent = 0;
    int opaque = 0;
};

SPixels CountPixels(const QImage& image)
{
    SPixels count;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            (qAlpha(image.pixel(x, y)) == 0 ? count.transparent : count.opaque)++;
    return count;
}

QImage Argb(const QPixmap& pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

TEST(DesignerArtTest, EveryToolbarCommandHasAPictureOnAClearBackground)
{
    for (int command : kToolbarCommands) {
        SCOPED_TRACE(command);
        const QPixmap picture = designer::CommandPicture(command);
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), kPictureSize);
        const SPixels pixels = CountPixels(Argb(picture));
        EXPECT_GT(pixels.transparent, 0);
        EXPECT_GT(pixels.opaque, 0);
    }
}

TEST(DesignerArtTest, ListsExactlyTheCommandsWithPictures)
{
    std::vector<int> listed = designer::CommandsWithPictures();
    std::vector<int> expected = kToolbarCommands;
    std::ranges::sort(listed);
    std::ranges::sort(expected);
    EXPECT_EQ(listed, expected);
}

TEST(DesignerArtTest, CommandsWithoutAPictureGetANullPixmap)
{
    // Numbers next to pictured commands, and numbers that are no command.
    for (int command : {0, -1, 57602, 57632})
        EXPECT_TRUE(designer::CommandPicture(command).isNull()) << command;
}

TEST(DesignerArtTest, NoTwoPicturesAreTheSame)
{
    struct SNamed
    {
        int command;
        QImage image;
    };
    std::vector<SNamed> pictures;
    for (int command : kToolbarCommands)
        pictures.push_back({command, Argb(designer::CommandPicture(command))});
    for (std::size_t i = 0; i < pictures.size(); ++i)
        for (std::size_t j = i + 1; j < pictures.size(); ++j)
            EXPECT_NE(pictures[i].image, pictures[j].image)
                << pictures[i].command << " and " << pictures[j].command;
}

TEST(DesignerArtTest, FramesTreePicturesFitTheTreeAndDiffer)
{
    const QPixmap frame = designer::FramePicture();
    const QPixmap root = designer::RootPicture();
    EXPECT_EQ(frame.size(), kPictureSize);
    EXPECT_EQ(root.size(), kPictureSize);
    EXPECT_NE(Argb(frame), Argb(root));
}

TEST(DesignerArtTest, ProgramIconsAre32By32AndDiffer)
{
    const QIcon designerIcon = designer::DesignerIcon();
    const QIcon playerIcon = designer::PlayerIcon();
    for (const QIcon* icon : {&designerIcon, &playerIcon}) {
        ASSERT_FALSE(icon->isNull());
        EXPECT_EQ(icon->availableSizes(), QList<QSize>{QSize(32, 32)});
    }
    EXPECT_NE(Argb(designerIcon.pixmap(32, 32)), Argb(playerIcon.pixmap(32, 32)));
}

TEST(DesignerArtTest, ToolCursorsShowOnAnyBackgroundAndPointAtTheirPicture)
{
    struct SCase
    {
        const char* name;
        QCursor cursor;
    };
    const SCase cases[] = {
        {"link", designer::LinkToolCursor()},
        {"text", designer::TextToolCursor()},
        {"image", designer::ImageToolCursor()},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = Argb(c.cursor.pixmap());
        ASSERT_EQ(image.size(), QSize(32, 32));
        const QPoint hotSpot = c.cursor.hotSpot();
        ASSERT_TRUE(image.rect().contains(hotSpot)) << hotSpot.x() << "," << hotSpot.y();
        EXPECT_NE(qAlpha(image.pixel(hotSpot)), 0);

        // Only black and a white outline, so that it shows on dark and
        // light frames alike.
        int black = 0, white = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb pixel = image.pixel(x, y);
                if (qAlpha(pixel) == 0)
                    continue;
                ASSERT_EQ(qAlpha(pixel), 255) << x << "," << y;
                const QRgb colour = pixel & 0xFFFFFFu;
                ASSERT_TRUE(colour == 0 || colour == 0xFFFFFFu) << x << "," << y;
                (colour == 0 ? black : white)++;
            }
        EXPECT_GT(black, 0);
        EXPECT_GT(white, 0);
    }
    EXPECT_NE(Argb(cases[0].cursor.pixmap()), Argb(cases[2].cursor.pixmap()));
}

}  // namespace
