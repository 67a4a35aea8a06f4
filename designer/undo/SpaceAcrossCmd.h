#pragma once

#include "designer/undo/SpaceEvenlyCmd.h"

namespace designer {

// Space Evenly across the frame, left to right.
class CSpaceAcrossCmd : public CSpaceEvenlyCmd {
public:
    explicit CSpaceAcrossCmd(const std::vector<CScreenObject*>& selection);
};

}  // namespace designer
