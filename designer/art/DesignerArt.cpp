/*
 * Looks up toolbar pictures in one fixed table keyed by command number, and builds icons, pixmaps
 * and cursors from data compiled into the program. A command's number leads through the table to
 * an SVG resource path; where the row names a standard action, the desktop theme's icon comes
 * first and the SVG is the fallback. The tree pictures, program icons and tool cursors bypass the
 * table and are made straight from XPM arrays.
 */
#include "designer/art/DesignerArt.h"

#include <algorithm>
#include <iterator>

#include "resources/cursors/image.xpm"
#include "resources/cursors/link.xpm"
#include "resources/cursors/text.xpm"

#include "resources/icons/designer.xpm"
#include "resources/icons/frame.xpm"
#include "resources/icons/frames-root.xpm"
#include "resources/icons/player.xpm"

namespace designer {

namespace {

// A command number may stand in one row only: the lookup stops at the first match, so a second row
// would be listed by CommandsWithPictures but its picture never shown.
struct SCommandPicture
{
    int command;
    const char* picture;  // resources/icons/NAME.svg
    const char* theme;    // the freedesktop name of a standard action, or null
};

// In toolbar order: standard, layout, tools, text attributes.
constexpr SCommandPicture kCommandPictures[] = {
    {57600, "new", "document-new"},
    {57601, "open", "document-open"},
    {57603, "save", "document-save"},
    {32813, "new-frame", nullptr},
    {57635, "cut", "edit-cut"},
    {57634, "copy", "edit-copy"},
    {57637, "paste", "edit-paste"},
    {57643, "undo", "edit-undo"},
    {57644, "redo", "edit-redo"},
    {32880, "help", "help-contents"},

    {32776, "align-left", nullptr},
    {32777, "align-right", nullptr},
    {32932, "align-right-edges", nullptr},
    {32933, "align-bottom-edges", nullptr},
    {32778, "align-top", nullptr},
    {32779, "align-bottom", nullptr},
    {32781, "align-vert-center", nullptr},
    {32780, "align-horiz-center", nullptr},
    {32782, "center-vertically", nullptr},
    {32783, "center-horizontally", nullptr},
    {32865, "space-across", nullptr},
    {32866, "space-down", nullptr},
    {32773, "bring-to-front", nullptr},
    {32774, "send-to-back", nullptr},

    {32800, "pointer", nullptr},
    {32806, "image-tool", nullptr},
    {32802, "text-tool", nullptr},
    {32805, "link-tool", nullptr},
    {32842, "build", nullptr},
    {32861, "test", nullptr},
    {32818, "properties", "document-properties"},
    {32812, "settings", nullptr},
    {32775, "shade-links", nullptr},

    {32821, "bold", "format-text-bold"},
    {32824, "italic", "format-text-italic"},
    {32823, "underline", "format-text-underline"},
};

// Compares row by row on the command field. The result points into the constant table, so it stays
// valid; it is null for an unlisted number, which callers test before reading it.
const SCommandPicture* FindPicture(int command)
{
    const auto* found = std::ranges::find(kCommandPictures, command, &SCommandPicture::command);
    return found == std::end(kCommandPictures) ? nullptr : found;
}

// The hot spots are also written at the top of each cursor's XPM.
constexpr QPoint kLinkHotSpot(8, 8);   // the centre of the crosshair
constexpr QPoint kTextHotSpot(4, 9);   // the middle of the I-beam
constexpr QPoint kImageHotSpot(8, 8);  // the centre of the crosshair

// The hot spot counts in the pixmap's own pixels from its top left corner, so it has to move with
// the drawing.
QCursor MakeCursor(const char* const* xpm, QPoint hotSpot)
{
    return QCursor(QPixmap(xpm), hotSpot.x(), hotSpot.y());
}

}  // namespace

// 57643 finds "undo" and gives :/icons/undo.svg, so each picture name must match a file in the
// resources.
QIcon OwnCommandIcon(int command)
{
    const SCommandPicture* picture = FindPicture(command);
    // Drawn from the SVG at whatever size and scale it is shown, on first use.
    return picture ? QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1StringView(picture->picture))) : QIcon();
}

QIcon CommandIcon(int command)
{
    const SCommandPicture* picture = FindPicture(command);
    // Leaves before picture->theme is read through a null pointer.
    if (!picture)
        return QIcon();
    QIcon own = OwnCommandIcon(command);
    // 57643 asks the theme for "edit-undo" and gets our drawing if the theme lacks it; 32776 has
    // no theme name and takes ours directly.
    return picture->theme ? QIcon::fromTheme(QLatin1StringView(picture->theme), own) : own;
}

const std::vector<int>& CommandsWithPictures()
{
    // Filled on the first call and kept until the program ends, so callers may hold the reference.
    // The numbers keep the table's order.
    static const std::vector<int> commands = [] {
        std::vector<int> all;
        std::ranges::transform(kCommandPictures, std::back_inserter(all), &SCommandPicture::command);
        return all;
    }();
    return commands;
}

QPixmap FramePicture()
{
    return QPixmap(kFramePicture);
}

QPixmap RootPicture()
{
    return QPixmap(kRootPicture);
}

QIcon DesignerIcon()
{
    return QIcon(QPixmap(kDesignerIcon));
}

QIcon PlayerIcon()
{
    return QIcon(QPixmap(kPlayerIcon));
}

QCursor LinkToolCursor()
{
    return MakeCursor(kLinkCursor, kLinkHotSpot);
}

QCursor TextToolCursor()
{
    return MakeCursor(kTextCursor, kTextHotSpot);
}

QCursor ImageToolCursor()
{
    return MakeCursor(kImageCursor, kImageHotSpot);
}

}  // namespace designer
