#pragma once

// What the designer attaches to a frame (its editor window, its undo
// history): owned and destroyed by the frame, so that the model itself
// stays free of any window code.
class CFrameExtension {
public:
    virtual ~CFrameExtension() = default;
};
