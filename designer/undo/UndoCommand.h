#pragma once

namespace designer {

// One recorded edit of a frame, which knows how to do, undo and redo
// itself.
class CUndoCommand {
public:
    CUndoCommand() = default;
    CUndoCommand(const CUndoCommand&) = delete;
    CUndoCommand& operator=(const CUndoCommand&) = delete;
    virtual ~CUndoCommand();

    // Does the edit the first time; false when nothing was done, and the
    // command is then not recorded.
    virtual bool Execute() = 0;
    virtual bool Undo() = 0;
    // Does the edit again after an undo.
    virtual bool Redo() { return Execute(); }
};

}  // namespace designer
