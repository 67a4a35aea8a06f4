/*
 * Owns the editor's tools and routes between them by mode. Choose switches tools and pairs each
 * Deactivate with an Activate, while the pressed tool is remembered separately, so a gesture stays
 * with its tool even if the choice changes.
 */
#include "designer/editor/tools/ToolBox.h"

#include "designer/editor/tools/ImageTool.h"
#include "designer/editor/tools/LinkTool.h"
#include "designer/editor/tools/PointerTool.h"
#include "designer/editor/tools/TextTool.h"
#include "designer/shell/CommandIds.h"

#include <algorithm>

namespace designer {

CToolBox::CToolBox(CFrameEditView& view)
{
    auto text = std::make_unique<CTextTool>(view);
    // A typed view of a tool that m_tools owns; it stays valid because no slot is replaced later.
    m_pText = text.get();
    m_tools[kToolLink] = std::make_unique<CLinkTool>(view);
    m_tools[kToolPointer] = std::make_unique<CPointerTool>(view);
    m_tools[kToolText] = std::move(text);
    m_tools[kToolImage] = std::make_unique<CImageTool>(view);
}

CToolBox::~CToolBox() = default;

CEditorTool& CToolBox::Choose(int mode)
{
    // The range is checked before indexing, and a slot the constructor left empty also falls back
    // to the pointer.
    CEditorTool* chosen = mode >= 0 && mode < int(m_tools.size()) && m_tools[mode] ? m_tools[mode].get()
                                                                                    : m_tools[kToolPointer].get();
    if (chosen != m_pChosen) {
        if (m_pChosen)
            m_pChosen->Deactivate();
        m_pChosen = chosen;
        chosen->Activate();
    }
    return *chosen;
}

CEditorTool* CToolBox::Tracking() const
{
    return m_pPressed && m_pPressed->IsTracking() ? m_pPressed : nullptr;
}

bool CToolBox::IsTracking() const
{
    // Asks all tools, unlike Tracking, which looks at the pressed one.
    return std::any_of(m_tools.begin(), m_tools.end(), [](const auto& tool) { return tool && tool->IsTracking(); });
}

void CToolBox::EndTracking()
{
    for (const std::unique_ptr<CEditorTool>& tool : m_tools)
        if (tool && tool->IsTracking())
            tool->EndTracking();
}

void CToolBox::Reset()
{
    for (const std::unique_ptr<CEditorTool>& tool : m_tools)
        if (tool)
            tool->Reset();
    // m_pChosen stays, so choosing the same tool again does not activate it a second time.
    m_pPressed = nullptr;
}

CInPlaceEdit* CToolBox::Edit() const
{
    return m_pText->Edit();
}

}  // namespace designer
