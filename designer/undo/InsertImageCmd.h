#pragma once

#include "model/ObjectProps.h"
#include "designer/undo/HeldObject.h"
#include "designer/undo/UndoCommand.h"

class CConsoleFrame;
class CResourceResolver;

namespace designer {

class CObjectFitter;

// A new image placed with the image tool, from the image dialog's record.
class CInsertImageCmd : public CUndoCommand {
public:
    CInsertImageCmd(CConsoleFrame& frame, CObjectFitter& fitter, CResourceResolver& resolver,
                    const ObjectProps& props);

    // Makes the image and adds it on top; false (and no image) when the
    // user declines to fit it.
    bool Execute() override;
    bool Undo() override;
    // False when the user declines to fit it: it stays out, kept here.
    bool Redo() override;

    CScreenObject* Object() const { return m_held.Get(); }
    bool OwnsObject() const { return m_held.IsOwned(); }

private:
    CObjectFitter& m_fitter;
    CResourceResolver& m_resolver;
    ObjectProps m_props;
    CHeldObject m_held;
};

}  // namespace designer
