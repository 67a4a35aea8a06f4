#pragma once

#include "designer/undo/UndoCommand.h"

#include <memory>
#include <vector>

namespace designer {

// Several commands recorded as one step (a move or deletion of the whole
// selection, a paste).
class CMultiCmd : public CUndoCommand {
public:
    void Add(std::unique_ptr<CUndoCommand> command);
    bool IsEmpty() const { return m_commands.empty(); }

    // Every part, first to last; true even where a part did nothing.
    bool Execute() override;
    // Every part, also first to last: undone deletions go back on top in
    // turn, so the lowest of them ends up topmost.
    bool Undo() override;
    // Runs every part's Execute again, not its Redo: a paste selects its
    // objects again.
    bool Redo() override { return Execute(); }

private:
    std::vector<std::unique_ptr<CUndoCommand>> m_commands;
};

}  // namespace designer
