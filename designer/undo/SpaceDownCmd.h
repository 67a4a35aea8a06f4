#pragma once

#include "designer/undo/SpaceEvenlyCmd.h"

namespace designer {

// Space Evenly down the frame, top to bottom.
class CSpaceDownCmd : public CSpaceEvenlyCmd {
public:
    explicit CSpaceDownCmd(const std::vector<CScreenObject*>& selection);
};

}  // namespace designer
