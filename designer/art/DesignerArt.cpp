#include "designer/art/DesignerArt.h"

#include <algorithm>
#include <iterator>

#include "resources/cursors/image.xpm"
#include "resources/cursors/link.xpm"
#include "resources/cursors/text.xpm"
#include "resources/icons/align-bottom-edges.xpm"
#include "resources/icons/align-bottom.xpm"
#include "resources/icons/align-horiz-center.xpm"
#include "resources/icons/align-left.xpm"
#include "resources/icons/align-right-edges.xpm"
#include "resources/icons/align-right.xpm"
#include "resources/icons/align-top.xpm"
#include "resources/icons/align-vert-center.xpm"
#include "resources/icons/bold.xpm"
#include "resources/icons/bring-to-front.xpm"
#include "resources/icons/build.xpm"
#include "resources/icons/center-horizontally.xpm"
#include "resources/icons/center-vertically.xpm"
#include "resources/icons/copy.xpm"
#include "resources/icons/cut.xpm"
#include "resources/icons/designer.xpm"
#include "resources/icons/frame.xpm"
#include "resources/icons/frames-root.xpm"
#include "resources/icons/help.xpm"
#include "resources/icons/image-tool.xpm"
#include "resources/icons/italic.xpm"
#include "resources/icons/link-tool.xpm"
#include "resources/icons/new-frame.xpm"
#include "resources/icons/new.xpm"
#include "resources/icons/open.xpm"
#include "resources/icons/paste.xpm"
#include "resources/icons/player.xpm"
#include "resources/icons/pointer.xpm"
#include "resources/icons/properties.xpm"
#include "resources/icons/redo.xpm"
#include "resources/icons/save.xpm"
#include "resources/icons/send-to-back.xpm"
#include "resources/icons/settings.xpm"
#include "resources/icons/shade-links.xpm"
#include "resources/icons/space-across.xpm"
#include "resources/icons/space-down.xpm"
#include "resources/icons/test.xpm"
#include "resources/icons/text-tool.xpm"
#include "resources/icons/underline.xpm"
#include "resources/icons/undo.xpm"

namespace designer {

namespace {

struct SCommandPicture
{
    int command;
    const char* const* xpm;
};

// In toolbar order: standard, layout, tools, text attributes.
constexpr SCommandPicture kCommandPictures[] = {
    {57600, kNewPicture},
    {57601, kOpenPicture},
    {57603, kSavePicture},
    {32813, kNewFramePicture},
    {57635, kCutPicture},
    {57634, kCopyPicture},
    {57637, kPastePicture},
    {57643, kUndoPicture},
    {57644, kRedoPicture},
    {32880, kHelpPicture},

    {32776, kAlignLeftPicture},
    {32777, kAlignRightPicture},
    {32778, kAlignTopPicture},
    {32779, kAlignBottomPicture},
    {32932, kAlignRightEdgesPicture},
    {32933, kAlignBottomEdgesPicture},
    {32781, kAlignVertCenterPicture},
    {32780, kAlignHorizCenterPicture},
    {32782, kCenterVerticallyPicture},
    {32783, kCenterHorizontallyPicture},
    {32865, kSpaceAcrossPicture},
    {32866, kSpaceDownPicture},
    {32773, kBringToFrontPicture},
    {32774, kSendToBackPicture},

    {32800, kPointerPicture},
    {32806, kImageToolPicture},
    {32802, kTextToolPicture},
    {32805, kLinkToolPicture},
    {32842, kBuildPicture},
    {32861, kTestPicture},
    {32818, kPropertiesPicture},
    {32812, kSettingsPicture},
    {32775, kShadeLinksPicture},

    {32821, kBoldPicture},
    {32824, kItalicPicture},
    {32823, kUnderlinePicture},
};

// The hot spots are also written at the top of each cursor's XPM.
constexpr QPoint kLinkHotSpot(8, 8);   // the centre of the crosshair
constexpr QPoint kTextHotSpot(4, 9);   // the middle of the I-beam
constexpr QPoint kImageHotSpot(8, 8);  // the centre of the crosshair

QCursor MakeCursor(const char* const* xpm, QPoint hotSpot)
{
    return QCursor(QPixmap(xpm), hotSpot.x(), hotSpot.y());
}

}  // namespace

QPixmap CommandPicture(int command)
{
    const auto* found = std::ranges::find(kCommandPictures, command, &SCommandPicture::command);
    return found == std::end(kCommandPictures) ? QPixmap() : QPixmap(found->xpm);
}

const std::vector<int>& CommandsWithPictures()
{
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
