#pragma once

#include "designer/editor/tools/EditorTool.h"

namespace designer {

// Places an image: a press opens the image dialog for a new image with its
// top-left corner there; OK inserts it as one step.
class CImageTool : public CEditorTool {
public:
    using CEditorTool::CEditorTool;

    void Press(const ToolEvent& event) override;
};

}  // namespace designer
