#pragma once

#include "designer/undo/PasteCmd.h"

class CImageObject;
class CResourceResolver;

namespace designer {

// Pastes a copy of a clipboard image, made from its properties.
class CPasteImageCmd : public CPasteCmd {
public:
    CPasteImageCmd(CConsoleFrame& frame, CObjectFitter& fitter, CResourceResolver& resolver, const CImageObject& clip);
};

}  // namespace designer
