/*
 * Turns a press into an image inserted through a dialog: the press point seeds the initial
 * properties, and what the dialog returns goes to the view as one undoable command.
 */
#include "designer/editor/tools/ImageTool.h"

#include "model/ObjectProps.h"
#include "model/ScreenObject.h"
#include "designer/editor/DesignerFrame.h"
#include "designer/editor/FrameEditView.h"
#include "designer/properties/PropertyEditors.h"
#include "designer/shell/DesignerApp.h"
#include "designer/undo/InsertImageCmd.h"

namespace designer {

void CImageTool::Press(const ToolEvent& event)
{
    ObjectProps initial;
    initial.type = kImageObject;
    // Width and height start at zero, since a press gives a place but no size.
    initial.rect = {event.point.x, event.point.y, event.point.x, event.point.y};
    CDesignerApp& app = m_view.App();
    const std::optional<ObjectProps> props = app.PropertyEditors().RunImageDialog(initial, &m_view);
    // Without a result nothing is executed or pushed.
    if (props)
        m_view.ExecuteAndPush(
            std::make_unique<CInsertImageCmd>(m_view.Frame(), m_view.DesignerFrame(), app.Resolver(), *props));
    m_view.update();
}

}  // namespace designer
