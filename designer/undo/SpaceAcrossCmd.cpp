/*
 * Runs CSpaceEvenlyCmd along the horizontal axis, from left edges to right edges.
 */
#include "designer/undo/SpaceAcrossCmd.h"

namespace designer {

CSpaceAcrossCmd::CSpaceAcrossCmd(const std::vector<CScreenObject*>& selection)
    : CSpaceEvenlyCmd(LayoutAxis::Horizontal, selection)
{
}

}  // namespace designer
