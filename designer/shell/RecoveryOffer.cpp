/*
 * Goes through the recovery copies that Orphans finds and asks for each readable one whether to
 * recover it, discard it or leave it for later. A copy is removed only after a recovery or on
 * discard; on the other ways out it stays in the folder, where a later call can find it again.
 */
#include "designer/shell/RecoveryOffer.h"

#include "platform/core/MessageBox.h"
#include "resources/StringTables.h"
#include "designer/shell/Autosave.h"
#include "designer/shell/ProjectFiles.h"
#include "designer/shell/RecoveryCopies.h"

namespace designer {

namespace {

// The values are positions in the buttons list built below, so the two must keep the same order.
enum Choice : std::size_t { kRecover, kDiscard, kLater };

}  // namespace

void OfferRecovery(CMessageBox& boxes, CProjectFiles& files, CAutosave& autosave)
{
    const std::string& caption = DesignerStrings().Text(strings::designer::kDesignerName);
    // The list is made once, before the first question, so a copy this designer writes during the
    // loop is not offered.
    for (const CRecoveryCopies::Found& found : autosave.Copies().Orphans()) {
        if (!found.owner) {
            ShowMessage(boxes, DesignerStrings().Format(strings::designer::kRecoveryCopyUnreadable, {found.copyPath}),
                        caption);
            continue;
        }
        const std::string& project = found.owner->projectPath;
        const std::string name =
            project.empty() ? DesignerStrings().Text(strings::designer::kUntitledProject) : project;
        const std::vector<std::string> buttons{DesignerStrings().Text(strings::designer::kRecoverButton),
                                               DesignerStrings().Text(strings::designer::kDiscardButton),
                                               DesignerStrings().Text(strings::designer::kLaterButton)};
        // Escape keeps the copy: nothing is lost by a box put away.
        switch (ChooseMessage(boxes, DesignerStrings().Format(strings::designer::kRecoverChangesQuestion, {name}),
                              caption, buttons, kRecover, kLater)) {
        case kRecover:
            switch (files.RecoverDocument(found.copyPath, project)) {
            case CProjectFiles::RecoverResult::Recovered: break;
            case CProjectFiles::RecoverResult::Unreadable:
                ShowMessage(boxes,
                            DesignerStrings().Format(strings::designer::kRecoveryCopyUnreadable, {found.copyPath}),
                            caption);
                // Goes on to the next copy found, past the Remove below, so a copy that could not
                // be read stays on disk.
                continue;
            case CProjectFiles::RecoverResult::KeptOpenProject: continue;
            }
            // This designer's own copy holds the changes before the old one goes.
            autosave.WriteNow();
            autosave.Wait();
            CRecoveryCopies::Remove(found.copyPath);
            break;
        case kDiscard: CRecoveryCopies::Remove(found.copyPath); break;
        default: break;
        }
    }
}

}  // namespace designer
