#pragma once

#include "designer/undo/PasteCmd.h"

class CTextObject;

namespace designer {

// Pastes a copy of a clipboard text: same text, font, colours and rectangle.
class CPasteTextCmd : public CPasteCmd {
public:
    CPasteTextCmd(CConsoleFrame& frame, CObjectFitter& fitter, const CTextObject& clip);
};

}  // namespace designer
