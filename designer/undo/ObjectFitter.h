#pragma once

class CScreenObject;

namespace designer {

// What a command needs of the frame's editor: an object that does not fit
// the frame's window is offered to grow the window (the user is asked).
class CObjectFitter {
public:
    virtual ~CObjectFitter() = default;
    // True when the object fits, also after the window grew; false when
    // the user declined.
    virtual bool FitObject(CScreenObject& object) = 0;
};

}  // namespace designer
