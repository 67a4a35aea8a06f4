#pragma once

namespace designer {

// What a step of a frame's history changed.
enum class FrameChange {
    Done,     // a new step was recorded (its edit done already)
    Undone,   // the last done step was undone
    Redone,   // the first undone step was done again
    Cleared,  // the history was emptied; the frame stays as it is
    Closed,   // the history goes, with its frame: listeners let go of both
};

// Told by a frame's history after each of its steps, so that whatever
// shows the frame's objects (the editor, the panels, the frames bar)
// follows the edit, whoever made it.
class CFrameChangeListener {
public:
    virtual ~CFrameChangeListener() = default;

    // The frame's objects, their order, places or properties may differ
    // from what the listener showed.
    virtual void FrameChanged(FrameChange change) = 0;
};

}  // namespace designer
