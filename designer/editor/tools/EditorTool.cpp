/*
 * Supplies the default hover, which passes the view no cursor.
 */
#include "designer/editor/tools/EditorTool.h"

#include "designer/editor/FrameEditView.h"

namespace designer {

void CEditorTool::Hover(const ToolEvent&)
{
    m_view.ShowCursor(std::nullopt);
}

}  // namespace designer
