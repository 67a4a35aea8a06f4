#include "designer/undo/PasteTextCmd.h"

#include "model/TextObject.h"

namespace designer {

namespace {
std::unique_ptr<CScreenObject> CopyOf(const CTextObject& clip)
{
    const RECT& r = *clip.GetRect();
    auto copy = std::make_unique<CTextObject>(clip.GetText(), POINT{r.left, r.top},
                                              clip.GetFont() ? clip.GetFont()->GetLogFont() : LOGFONT{},
                                              clip.GetTextColor(), clip.GetHiliteColor());
    // The size the clipboard text was last drawn at, so that it is fitted as shown.
    copy->SetRect(r);
    return copy;
}
}  // namespace

CPasteTextCmd::CPasteTextCmd(CConsoleFrame& frame, CObjectFitter& fitter, const CTextObject& clip)
    : CPasteCmd(frame, fitter, CopyOf(clip))
{
}

}  // namespace designer
