#pragma once

#include "designer/undo/PasteCmd.h"

class CLinkObject;

namespace designer {

// Pastes a copy of a clipboard link, made from its properties (so only
// what belongs to its command travels).
class CPasteLinkCmd : public CPasteCmd {
public:
    CPasteLinkCmd(CConsoleFrame& frame, CObjectFitter& fitter, const CLinkObject& clip);
};

}  // namespace designer
