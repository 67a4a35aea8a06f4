/*
 * Builds a new link from the clipboard link's property record and leaves the pasting to CPasteCmd.
 * Only what GetProps writes into the record can reach the copy.
 */
#include "designer/undo/PasteLinkCmd.h"

#include "model/LinkObject.h"
#include "model/ObjectProps.h"

namespace designer {

namespace {
std::unique_ptr<CScreenObject> CopyOf(const CLinkObject& clip)
{
    ObjectProps props;
    clip.GetProps(props);
    return std::make_unique<CLinkObject>(props);
}
}  // namespace

CPasteLinkCmd::CPasteLinkCmd(CConsoleFrame& frame, CObjectFitter& fitter, const CLinkObject& clip)
    : CPasteCmd(frame, fitter, CopyOf(clip))
{
}

}  // namespace designer
