#pragma once

#include "designer/undo/UndoCommand.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace designer {

// A frame's history of edits, oldest first, with no depth limit. The
// commands up to the done position are done, the ones after it undone.
// Every step counts as one change of the project (or takes one back).
class CUndoStack {
public:
    // countChange(true) counts one change of the project, countChange(false) takes one back.
    explicit CUndoStack(std::function<void(bool up)> countChange);
    ~CUndoStack();
    CUndoStack(const CUndoStack&) = delete;
    CUndoStack& operator=(const CUndoStack&) = delete;

    // Records a command that has been done already; the undone commands
    // can no longer be redone and are deleted. The stack owns it from then on.
    void Push(std::unique_ptr<CUndoCommand> command);
    bool CanUndo() const { return m_nDone > 0; }
    bool CanRedo() const { return m_nDone < m_commands.size(); }
    // A step moves on whatever the command answers: the change count
    // follows the history, not the outcome.
    void Undo();
    void Redo();
    // Deletes every command (a frame written to a file starts afresh).
    void Clear();

private:
    std::function<void(bool up)> m_countChange;
    std::vector<std::unique_ptr<CUndoCommand>> m_commands;
    std::size_t m_nDone = 0;  // commands done; the last of them is undone next
};

}  // namespace designer
