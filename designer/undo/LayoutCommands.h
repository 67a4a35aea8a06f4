#pragma once

#include "platform/core/Geometry.h"
#include "designer/undo/LayoutAxis.h"
#include "designer/undo/UndoCommand.h"

#include <memory>
#include <vector>

class CScreenObject;

namespace designer {

// Which edge or centre of the current object the others are aligned to.
// Right and Bottom place the others beside and below it; RightEdges and
// BottomEdges line their own right or bottom edges up with its.
enum class AlignTo { Left, Right, Top, Bottom, HorizontalCenter, VerticalCenter, RightEdges, BottomEdges };

// The Layout menu's arrangements of the selected objects. Each checks its
// own condition again (a posted command may arrive after the selection
// changed), does its work and returns the step to push on the frame's
// history, already done; null when there was nothing to do. selection is
// top to bottom; client is the editor's client rectangle.
class CLayoutCommands {
public:
    // Moves every selected object but current to current's edge or centre
    // on one axis. Right and Bottom put the objects beside and below the
    // reference (their near edge on its far edge). An object that would
    // leave the client rectangle keeps its place. Needs a current object
    // and two selected; records a move for every selected object.
    [[nodiscard]] static std::unique_ptr<CUndoCommand> Align(AlignTo edge, CScreenObject* current,
                                                             const std::vector<CScreenObject*>& selection,
                                                             const RECT& client);
    // Centres every selected object in the client rectangle on one axis;
    // one larger than the window gets a negative corner. Needs one selected.
    [[nodiscard]] static std::unique_ptr<CUndoCommand> Center(LayoutAxis axis,
                                                              const std::vector<CScreenObject*>& selection,
                                                              const RECT& client);
    // Space Evenly Across (horizontal) or Down (vertical). Needs three
    // selected; null also when the objects are spaced evenly already or
    // overlap.
    [[nodiscard]] static std::unique_ptr<CUndoCommand> SpaceEvenly(LayoutAxis axis,
                                                                   const std::vector<CScreenObject*>& selection);
};

}  // namespace designer
