#pragma once

#include "designer/undo/UndoCommand.h"

#include <vector>

class CConsoleFrame;
class CScreenObject;

namespace designer {

// A new stacking order of all the frame's objects at once (rows dragged
// in the Objects panel): one step, however many objects moved.
class CReorderCmd : public CUndoCommand {
public:
    // order: every object of frame, top to bottom.
    CReorderCmd(CConsoleFrame& frame, std::vector<const CScreenObject*> order);

    // False when order is the frame's order already, or not an order of
    // exactly its objects: nothing changes and nothing is recorded.
    bool Execute() override;
    // The order from before, as long as the frame holds the same objects.
    bool Undo() override;

private:
    CConsoleFrame& m_frame;
    std::vector<const CScreenObject*> m_order;
    std::vector<const CScreenObject*> m_before;
};

}  // namespace designer
