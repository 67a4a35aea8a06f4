#pragma once

#include "model/ObjectProps.h"
#include "designer/undo/HeldObject.h"
#include "designer/undo/UndoCommand.h"

class CConsoleFrame;

namespace designer {

class CObjectFitter;

// A new link drawn with the link tool, from the link sheet's record.
class CInsertLinkCmd : public CUndoCommand {
public:
    CInsertLinkCmd(CConsoleFrame& frame, CObjectFitter& fitter, const ObjectProps& props);

    // Adds the link on top where it was drawn, without fitting it: a link
    // may reach beyond the window.
    bool Execute() override;
    bool Undo() override;
    // False when the user declines to fit it: it stays out, kept here.
    bool Redo() override;

    CScreenObject* Object() const { return m_held.Get(); }
    bool OwnsObject() const { return m_held.IsOwned(); }

private:
    CObjectFitter& m_fitter;
    ObjectProps m_props;
    CHeldObject m_held;
};

}  // namespace designer
