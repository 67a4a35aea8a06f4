#pragma once

#include "designer/undo/FrameChangeListener.h"
#include "designer/undo/UndoCommand.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace designer {

// A frame's history of edits, oldest first. The commands up to the done
// position are done, the ones after it undone. The history remembers the
// step at which the project was last saved (or read, or the frame made):
// the project's change count moves by how far each step takes the frame
// from that step, so undoing back to it takes the change back.
class CUndoStack {
public:
    // The most steps a history keeps: each holds what its edit took out
    // of the frame, so without a bound a long session keeps every deleted
    // object. Past it the oldest step goes.
    static constexpr std::size_t kMaxSteps = 1000;

    // countChanges(delta) moves the project's change count by delta.
    explicit CUndoStack(std::function<void(int delta)> countChanges);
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
    // Deletes every command; the frame stays as it is.
    void Clear();

    // listener is told after every step from now on, until removed; it
    // is not owned.
    void AddListener(CFrameChangeListener* listener);
    void RemoveListener(CFrameChangeListener* listener);

    // The project was saved with the frame as it stands now.
    void MarkSaved();
    // How many steps the frame stands from the saved step; never 0 once
    // that step is gone (its commands discarded or dropped past the bound).
    std::size_t StepsFromSaved() const;
    bool IsAtSaved() const { return StepsFromSaved() == 0; }

private:
    static constexpr std::size_t kGone = std::size_t(-1);

    // Tells the change count how far the frame moved from the saved step.
    void Report(std::size_t stepsBefore);
    void Notify(FrameChange change);

    std::function<void(int delta)> m_countChanges;
    std::vector<std::unique_ptr<CUndoCommand>> m_commands;
    std::vector<CFrameChangeListener*> m_listeners;
    std::size_t m_nDone = 0;   // commands done; the last of them is undone next
    std::size_t m_nSaved = 0;  // commands done when the project was saved, or kGone
};

}  // namespace designer
