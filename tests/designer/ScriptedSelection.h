/*
 * Answers a panel's requests against a real frame and undo stack, so a test can check both the
 * objects and the counters afterwards. Select writes the highlight flags, and DeleteSelection
 * reads those flags back to build one compound command for Run. Run executes a command before the
 * history takes it over. The frame and the history are held by reference and must outlive this
 * object.
 */
#pragma once

#include "model/ConsoleFrame.h"
#include "model/ScreenObject.h"
#include "designer/panels/SelectionAccess.h"
#include "designer/undo/DeleteObjectCmd.h"
#include "designer/undo/MultiCmd.h"
#include "designer/undo/UndoStack.h"

#include <memory>
#include <vector>

// The editor's side of the panels as the editor does it: the selection is
// the objects' flags, commands go on the frame's history, and what the
// panels asked for is written down.
class CScriptedSelection : public designer::CSelectionAccess {
public:
    CScriptedSelection(CConsoleFrame& frame, designer::CUndoStack& history, RECT bounds = {0, 0, 640, 480})
        : m_frame(frame), m_history(history), m_bounds(bounds)
    {
    }

    void Select(const std::vector<CScreenObject*>& objects, CScreenObject* selectedCurrent) override
    {
        // The old flags are cleared first, so the new list replaces the selection and an empty
        // list deselects everything.
        for (CScreenObject* o : m_frame.Objects())
            o->SetHighlighted(false);
        for (CScreenObject* o : objects)
            o->SetHighlighted(true);
        current = selectedCurrent;
        ++selects;
    }
    void OpenProperties(CScreenObject& object) override { opened.push_back(&object); }
    void DeleteSelection() override
    {
        auto multi = std::make_unique<designer::CMultiCmd>();
        std::vector<CScreenObject*> selected;
        for (CScreenObject* o : m_frame.Objects())
            if (o->IsHighlighted())
                selected.push_back(o);
        for (CScreenObject* o : selected)
            multi->Add(std::make_unique<designer::CDeleteObjectCmd>(m_frame, *o));
        // With nothing highlighted Run is not called, so neither the run count nor the history
        // changes.
        if (!selected.empty())
            Run(std::move(multi));
    }
    bool Run(std::unique_ptr<designer::CUndoCommand> command) override
    {
        // Counted before Execute, so a command that fails counts as a run too. It is destroyed on
        // return and leaves no step in the history.
        ++runs;
        if (!command->Execute())
            return false;
        m_history.Push(std::move(command));
        return true;
    }
    RECT Bounds() const override { return m_bounds; }
    designer::CObjectFitter* Fitter() override { return fitter; }

    designer::CObjectFitter* fitter = nullptr;
    CScreenObject* current = nullptr;
    int selects = 0;
    int runs = 0;
    std::vector<CScreenObject*> opened;

private:
    CConsoleFrame& m_frame;
    designer::CUndoStack& m_history;
    RECT m_bounds;
};
