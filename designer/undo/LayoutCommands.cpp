/*
 * Moves the selected objects and hands back the finished move as an undo step. Align and Center
 * note each object's origin, shift the objects, then build the step from the difference between
 * origin and present place. SpaceEvenly leaves the arithmetic to a command of its own and runs it
 * once before returning it. A selection too small for the arrangement gives null before anything
 * moves.
 */
#include "designer/undo/LayoutCommands.h"

#include "model/ScreenObject.h"
#include "designer/undo/MoveObjectCmd.h"
#include "designer/undo/MultiCmd.h"
#include "designer/undo/SpaceAcrossCmd.h"
#include "designer/undo/SpaceDownCmd.h"

namespace designer {

namespace {

// Must run before the first Offset: RecordMoves takes the saved corner as the place that undo
// returns to.
void SaveOrigins(const std::vector<CScreenObject*>& selection)
{
    for (CScreenObject* o : selection)
        o->SaveOrigin();
}

// One step with a move of every selected object from its saved origin,
// also of those that did not move.
std::unique_ptr<CUndoCommand> RecordMoves(const std::vector<CScreenObject*>& selection)
{
    auto multi = std::make_unique<CMultiCmd>();
    for (CScreenObject* o : selection)
        multi->Add(std::make_unique<CMoveObjectCmd>(*o, *o->GetSavedOrigin()));
    return multi;
}

// Gives the top-left corner r needs, keeping its coordinate on the other axis. Centring works in
// whole numbers: a reference from 100 to 200 and an r 40 wide give 300 / 2 - 20 = 130.
POINT AlignedCorner(AlignTo edge, const RECT& reference, const RECT& r)
{
    switch (edge) {
    case AlignTo::Left: return {reference.left, r.top};
    case AlignTo::Right: return {reference.right, r.top};
    case AlignTo::Top: return {r.left, reference.top};
    case AlignTo::Bottom: return {r.left, reference.bottom};
    case AlignTo::HorizontalCenter: return {(reference.left + reference.right) / 2 - r.Width() / 2, r.top};
    case AlignTo::VerticalCenter: return {r.left, (reference.top + reference.bottom) / 2 - r.Height() / 2};
    case AlignTo::RightEdges: return {reference.right - r.Width(), r.top};
    case AlignTo::BottomEdges: return {r.left, reference.bottom - r.Height()};
    }
    return {r.left, r.top};
}

}  // namespace

std::unique_ptr<CUndoCommand> CLayoutCommands::Align(AlignTo edge, CScreenObject* current,
                                                     const std::vector<CScreenObject*>& selection, const RECT& client)
{
    if (!current || selection.size() < 2)
        return nullptr;
    SaveOrigins(selection);
    const RECT reference = *current->GetRect();
    for (CScreenObject* o : selection) {
        if (o == current)
            continue;
        const RECT& r = *o->GetRect();
        const POINT corner = AlignedCorner(edge, reference, r);
        POINT delta = {corner.x - r.left, corner.y - r.top};
        // Each object on its own: the one that would leave the window keeps
        // its place on that axis, the others still move.
        const RECT moved = {r.left + delta.x, r.top + delta.y, r.right + delta.x, r.bottom + delta.y};
        // Touching the border is allowed: with client.right at 400, an object that would end at
        // 400 moves and one that would end at 401 stays.
        if (moved.left < client.left || moved.right > client.right)
            delta.x = 0;
        if (moved.top < client.top || moved.bottom > client.bottom)
            delta.y = 0;
        o->Offset(delta.x, delta.y);
    }
    return RecordMoves(selection);
}

std::unique_ptr<CUndoCommand> CLayoutCommands::Center(LayoutAxis axis, const std::vector<CScreenObject*>& selection,
                                                      const RECT& client)
{
    if (selection.empty())
        return nullptr;
    SaveOrigins(selection);
    for (CScreenObject* o : selection) {
        const RECT& r = *o->GetRect();
        // In a client from 0 to 400, an object 500 wide at left 10 shifts by 200 - 250 - 10 =
        // -260, to a left of -50.
        if (axis == LayoutAxis::Horizontal)
            o->Offset((client.left + client.right) / 2 - r.Width() / 2 - r.left, 0);
        else
            o->Offset(0, (client.top + client.bottom) / 2 - r.Height() / 2 - r.top);
    }
    return RecordMoves(selection);
}

std::unique_ptr<CUndoCommand> CLayoutCommands::SpaceEvenly(LayoutAxis axis,
                                                           const std::vector<CScreenObject*>& selection)
{
    if (selection.size() < 3)
        return nullptr;
    std::unique_ptr<CUndoCommand> command;
    if (axis == LayoutAxis::Horizontal)
        command = std::make_unique<CSpaceAcrossCmd>(selection);
    else
        command = std::make_unique<CSpaceDownCmd>(selection);
    // Run here because the caller gets a step already done; on false the command is discarded and
    // the caller has nothing to push.
    if (!command->Execute())
        return nullptr;
    return command;
}

}  // namespace designer
