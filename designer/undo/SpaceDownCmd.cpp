/*
 * Runs CSpaceEvenlyCmd along the vertical axis, from top edges to bottom edges.
 */
#include "designer/undo/SpaceDownCmd.h"

namespace designer {

CSpaceDownCmd::CSpaceDownCmd(const std::vector<CScreenObject*>& selection)
    : CSpaceEvenlyCmd(LayoutAxis::Vertical, selection)
{
}

}  // namespace designer
