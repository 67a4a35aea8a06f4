/*
 * Copies the clipboard image with the given resolver and leaves the pasting to CPasteCmd. The copy
 * is made before the base constructor runs, and the command itself keeps no reference to clip.
 */
#include "designer/undo/PasteImageCmd.h"

#include "model/ImageObject.h"
#include "model/ObjectProps.h"

namespace designer {

namespace {
std::unique_ptr<CScreenObject> CopyOf(CResourceResolver& resolver, const CImageObject& clip)
{
    return std::make_unique<CImageObject>(resolver, clip);
}
}  // namespace

CPasteImageCmd::CPasteImageCmd(CConsoleFrame& frame, CObjectFitter& fitter, CResourceResolver& resolver,
                               const CImageObject& clip)
    : CPasteCmd(frame, fitter, CopyOf(resolver, clip))
{
}

}  // namespace designer
