// The designer's compiled-in pictures: every toolbar command has its own
// readable picture, and the tool cursors and program icons have the sizes
// the window system expects.

#include "designer/art/DesignerArt.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QTemporaryDir>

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

QImage Drawn(const QIcon& icon, int size)
{
    return Argb(icon.pixmap(QSize(size, size)));
}

// The small size, the usual one, and the usual one on screens of scale 2 and 3.
constexpr int kShownSizes[] = {16, 24, 48, 72};

TEST(DesignerArtTest, EveryToolbarCommandIsADrawingOnAClearBackgroundAtEverySize)
{
    for (int command : kToolbarCommands) {
        SCOPED_TRACE(command);
        const QIcon icon = designer::OwnCommandIcon(command);
        ASSERT_FALSE(icon.isNull());
        for (int size : kShownSizes) {
            SCOPED_TRACE(size);
            const QImage image = Drawn(icon, size);
            ASSERT_EQ(image.size(), QSize(size, size));
            const SPixels pixels = CountPixels(image);
            EXPECT_GT(pixels.transparent, 0);
            EXPECT_GT(pixels.opaque, 0);
        }
        // Drawn anew at three times the size, not an enlarged small picture:
        // its edges are as fine as at the usual size.
        const QImage usual = Drawn(icon, 24);
        EXPECT_NE(Drawn(icon, 72), usual.scaled(72, 72, Qt::IgnoreAspectRatio, Qt::FastTransformation));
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

TEST(DesignerArtTest, CommandsWithoutAPictureGetANullIcon)
{
    // Numbers next to pictured commands, and numbers that are no command.
    for (int command : {0, -1, 57602, 57632}) {
        EXPECT_TRUE(designer::CommandIcon(command).isNull()) << command;
        EXPECT_TRUE(designer::OwnCommandIcon(command).isNull()) << command;
    }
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
        pictures.push_back({command, Drawn(designer::OwnCommandIcon(command), designer::kToolbarIconSize)});
    for (std::size_t i = 0; i < pictures.size(); ++i)
        for (std::size_t j = i + 1; j < pictures.size(); ++j)
            EXPECT_NE(pictures[i].image, pictures[j].image)
                << pictures[i].command << " and " << pictures[j].command;
}

// An icon theme of one picture, edit-undo, made for the test and made the
// desktop's theme while it lives.
class CUndoOnlyTheme {
public:
    CUndoOnlyTheme()
        : m_oldPaths(QIcon::themeSearchPaths()), m_oldName(QIcon::themeName())
    {
        const QDir root(m_folder.path());
        root.mkpath(QStringLiteral("undo-only/24x24/actions"));
        QFile index(root.filePath(QStringLiteral("undo-only/index.theme")));
        index.open(QIODevice::WriteOnly);
        index.write("[Icon Theme]\nName=undo-only\nDirectories=24x24/actions\n\n"
                    "[24x24/actions]\nSize=24\nType=Fixed\n");
        index.close();
        QImage red(24, 24, QImage::Format_ARGB32);
        red.fill(kThemeColour);
        red.save(root.filePath(QStringLiteral("undo-only/24x24/actions/edit-undo.png")));
        QIcon::setThemeSearchPaths({m_folder.path()});
        QIcon::setThemeName(QStringLiteral("undo-only"));
    }
    ~CUndoOnlyTheme()
    {
        QIcon::setThemeName(m_oldName);
        QIcon::setThemeSearchPaths(m_oldPaths);
    }

    static constexpr QRgb kThemeColour = 0xffff0000;

private:
    QTemporaryDir m_folder;
    QStringList m_oldPaths;
    QString m_oldName;
};

TEST(DesignerArtTest, StandardActionsComeFromTheDesktopThemeWhereItHasThem)
{
    const CUndoOnlyTheme theme;
    const int undo = 57643, redo = 57644, newFrame = 32813;
    EXPECT_EQ(Drawn(designer::CommandIcon(undo), 24).pixel(12, 12), CUndoOnlyTheme::kThemeColour);
    // What the theme lacks, and what is ours alone, is our drawing.
    for (int command : {redo, newFrame})
        EXPECT_EQ(Drawn(designer::CommandIcon(command), 24), Drawn(designer::OwnCommandIcon(command), 24))
            << command;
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
