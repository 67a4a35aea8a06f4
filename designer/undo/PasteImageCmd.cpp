#include "designer/undo/PasteImageCmd.h"

#include "ImageObject.h"
#include "ObjectProps.h"

namespace designer {

namespace {
std::unique_ptr<CScreenObject> CopyOf(CResourceResolver& resolver, const CImageObject& clip)
{
    ObjectProps props;
    clip.GetProps(props);
    return std::make_unique<CImageObject>(resolver, props);
}
}  // namespace

CPasteImageCmd::CPasteImageCmd(CConsoleFrame& frame, CObjectFitter& fitter, CResourceResolver& resolver,
                               const CImageObject& clip)
    : CPasteCmd(frame, fitter, CopyOf(resolver, clip))
{
}

}  // namespace designer
