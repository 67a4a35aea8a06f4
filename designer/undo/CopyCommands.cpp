/*
 * Builds the step that pastes or duplicates objects, and works out how far each repeated paste is
 * shifted. PasteCopies only prepares the commands; the caller has to execute the result, after
 * checking for null.
 */
#include "designer/undo/CopyCommands.h"

#include "model/ImageObject.h"
#include "model/LinkObject.h"
#include "model/ScreenObject.h"
#include "model/TextObject.h"
#include "designer/undo/MultiCmd.h"
#include "designer/undo/PasteImageCmd.h"
#include "designer/undo/PasteLinkCmd.h"
#include "designer/undo/PasteTextCmd.h"

namespace designer {

std::unique_ptr<CUndoCommand> CCopyCommands::PasteCopies(CConsoleFrame& frame, CObjectFitter& fitter,
                                                         CResourceResolver& resolver,
                                                         const std::vector<const CScreenObject*>& objects, POINT offset)
{
    if (objects.empty())
        return nullptr;
    auto multi = std::make_unique<CMultiCmd>();
    for (const CScreenObject* o : objects) {
        // Each command copies what it is given: the moved clone goes with this loop.
        std::unique_ptr<CScreenObject> moved = o->Clone();
        // The clone is shifted, so the source object keeps its place.
        moved->Offset(offset.x, offset.y);
        switch (moved->GetType()) {
        case kTextObject:
            multi->Add(std::make_unique<CPasteTextCmd>(frame, fitter, static_cast<const CTextObject&>(*moved)));
            break;
        case kLinkObject:
            multi->Add(std::make_unique<CPasteLinkCmd>(frame, fitter, static_cast<const CLinkObject&>(*moved)));
            break;
        case kImageObject:
            multi->Add(
                std::make_unique<CPasteImageCmd>(frame, fitter, resolver, static_cast<const CImageObject&>(*moved)));
            break;
        // An object of another type adds no command.
        default: break;
        }
    }
    return multi;
}

POINT CPasteOffset::Next(const CConsoleFrame& frame)
{
    // Only the address is compared. Reset sets it to null, which no frame matches, so the next
    // paste counts from zero again.
    if (m_pFrame != &frame) {
        m_pFrame = &frame;
        m_nPastes = 0;
    }
    // The count is raised after use: pastes into one frame get 0, 10, 20 and so on.
    const int step = int(m_nPastes++) * CCopyCommands::kStep;
    return {step, step};
}

}  // namespace designer
