#pragma once

#include "model/ScreenObject.h"

#include <memory>

class CConsoleFrame;

namespace designer {

class CObjectFitter;

// The object of an insert, paste or delete command: either in its frame,
// which owns it then, or out of the frame and owned here. An object held
// out of the frame is deleted with its command.
class CHeldObject {
public:
    explicit CHeldObject(CConsoleFrame& frame) : m_frame(frame) {}

    CConsoleFrame& Frame() const { return m_frame; }
    // The object, in the frame or out of it; null when there is none.
    CScreenObject* Get() const { return m_pObject; }
    // True while the object is out of the frame (and so owned here).
    bool IsOwned() const { return m_pOwned != nullptr; }

    // Holds a new object, out of the frame; one held out before is deleted.
    void Hold(std::unique_ptr<CScreenObject> object);
    // Refers to an object of the frame.
    void Refer(CScreenObject& inFrame);
    // Deletes an object held out of the frame and keeps none.
    void Drop();
    // Puts the object held out of the frame on top of it; false when
    // there is none out of it.
    bool PutIn();
    // As PutIn, when the object fits the frame's window; a declined fit
    // keeps it out of the frame.
    bool PutInIfFits(CObjectFitter& fitter);
    // Takes the object out of the frame; false when it is not in it.
    bool TakeOut();

private:
    CConsoleFrame& m_frame;
    CScreenObject* m_pObject = nullptr;
    std::unique_ptr<CScreenObject> m_pOwned;  // the object, while out of the frame
};

}  // namespace designer
