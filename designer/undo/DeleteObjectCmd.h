#pragma once

#include "designer/undo/HeldObject.h"
#include "designer/undo/UndoCommand.h"

class CConsoleFrame;
class CScreenObject;

namespace designer {

// Takes an object out of its frame. While the deletion stands the command
// owns the object; once undone the frame owns it again.
class CDeleteObjectCmd : public CUndoCommand {
public:
    CDeleteObjectCmd(CConsoleFrame& frame, CScreenObject& object);

    bool Execute() override;
    // Puts the object back on top of the frame.
    bool Undo() override;

    CScreenObject* Object() const { return m_held.Get(); }
    bool OwnsObject() const { return m_held.IsOwned(); }

private:
    CHeldObject m_held;
};

}  // namespace designer
