#pragma once

#include "platform/core/Geometry.h"
#include "designer/undo/UndoCommand.h"

class CScreenObject;

namespace designer {

// A move that has happened already (a drag, an arrow key, a layout
// command): recorded from where the object stood before.
class CMoveObjectCmd : public CUndoCommand {
public:
    // The object stands at its new place; savedOrigin is its top-left before.
    CMoveObjectCmd(CScreenObject& object, POINT savedOrigin);

    bool Execute() override;
    bool Undo() override;

private:
    CScreenObject& m_object;
    POINT m_forward;
    POINT m_backward;
};

}  // namespace designer
