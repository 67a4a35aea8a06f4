#pragma once

class CMessageBox;

namespace designer {

class CAutosave;
class CProjectFiles;

// At start-up: every recovery copy that no running designer writes is
// offered, one question each, to be recovered (opened as its project, with
// its changes unsaved), discarded or kept for the next start. A copy that
// cannot be read is named and kept. The questions go to boxes.
void OfferRecovery(CMessageBox& boxes, CProjectFiles& files, CAutosave& autosave);

}  // namespace designer
