#pragma once

#include "designer/editor/tools/EditorTool.h"

#include <array>
#include <memory>

namespace designer {

class CInPlaceEdit;
class CTextTool;

// An editor's tools, one of each, by tool mode: the chosen one (activated
// as the choice changes) and the one that took the last press, which
// keeps the mouse while it tracks.
class CToolBox {
public:
    explicit CToolBox(CFrameEditView& view);
    ~CToolBox();

    // The tool of mode (the pointer for any other mode), activated if it
    // was not the chosen one.
    CEditorTool& Choose(int mode);
    // The tool a press goes to, from now on the pressed one.
    CEditorTool& Press(int mode) { return *(m_pPressed = &Choose(mode)); }
    // The pressed tool while it tracks, or null.
    CEditorTool* Tracking() const;
    bool IsTracking() const;
    // Ends the tracking of every tool that tracks.
    void EndTracking();
    // Every tool forgets its frame.
    void Reset();
    // The text tool's box being typed in, or null.
    CInPlaceEdit* Edit() const;

private:
    std::array<std::unique_ptr<CEditorTool>, 5> m_tools;
    CTextTool* m_pText = nullptr;
    CEditorTool* m_pChosen = nullptr;
    CEditorTool* m_pPressed = nullptr;
};

}  // namespace designer
