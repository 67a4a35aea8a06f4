#pragma once

#include "designer/undo/HeldObject.h"
#include "designer/undo/UndoCommand.h"

#include <memory>

class CConsoleFrame;
class CScreenObject;

namespace designer {

class CObjectFitter;

// What the three paste commands share: each holds a copy of a clipboard
// object, made when the command is, so that the clipboard itself never
// enters a frame.
class CPasteCmd : public CUndoCommand {
public:
    // Adds the copy on top, selected, once it fits; a declined fit deletes
    // the copy, and the command does nothing from then on.
    bool Execute() override;
    bool Undo() override;
    // False when the user declines to fit it: it stays out, kept here.
    bool Redo() override;

    CScreenObject* Object() const { return m_held.Get(); }
    bool OwnsObject() const { return m_held.IsOwned(); }

protected:
    CPasteCmd(CConsoleFrame& frame, CObjectFitter& fitter, std::unique_ptr<CScreenObject> copy);

private:
    CObjectFitter& m_fitter;
    CHeldObject m_held;
};

}  // namespace designer
