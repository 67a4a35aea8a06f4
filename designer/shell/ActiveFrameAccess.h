#pragma once

#include "designer/panels/SelectionAccess.h"

namespace designer {

class CFrameWorkspace;

// The panels' way into the editor of the workspace's active frame; with no
// editor open nothing is done.
class CActiveFrameAccess : public CSelectionAccess {
public:
    explicit CActiveFrameAccess(CFrameWorkspace& workspace) : m_workspace(workspace) {}

    void Select(const std::vector<CScreenObject*>& objects, CScreenObject* current) override;
    void OpenProperties(CScreenObject& object) override;
    void DeleteSelection() override;
    bool Run(std::unique_ptr<CUndoCommand> command) override;
    RECT Bounds() const override;
    CObjectFitter* Fitter() override;

private:
    CFrameWorkspace& m_workspace;
};

}  // namespace designer
