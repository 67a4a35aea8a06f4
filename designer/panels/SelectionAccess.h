#pragma once

#include "platform/core/Geometry.h"

#include <memory>
#include <vector>

class CScreenObject;

namespace designer {

class CObjectFitter;
class CUndoCommand;

// What the panels may ask of the editor of the frame they show: the
// selection is a flag on the objects, set only through here, so that the
// editor's current object and its marks follow.
class CSelectionAccess {
public:
    virtual ~CSelectionAccess() = default;

    // objects (the frame's, top to bottom) become the selection, current
    // (one of them, or null) the current object; empty selects nothing.
    virtual void Select(const std::vector<CScreenObject*>& objects, CScreenObject* current) = 0;
    // object becomes the only one selected and its property dialog opens.
    virtual void OpenProperties(CScreenObject& object) = 0;
    // Deletes the selected objects, one step.
    virtual void DeleteSelection() = 0;
    // Runs command and records it as one step of the frame's history;
    // false when it did nothing (and is not recorded).
    virtual bool Run(std::unique_ptr<CUndoCommand> command) = 0;
    // The rectangle an object moved or resized must stay inside, as in
    // the editor: the frame's client area.
    virtual RECT Bounds() const = 0;
    // What asks whether the window may grow over an image's new bitmap;
    // null without an editor.
    virtual CObjectFitter* Fitter() = 0;
};

}  // namespace designer
