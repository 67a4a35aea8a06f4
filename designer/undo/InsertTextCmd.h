#pragma once

#include "platform/core/Color.h"
#include "platform/core/Font.h"
#include "platform/core/Geometry.h"
#include "designer/undo/HeldObject.h"
#include "designer/undo/UndoCommand.h"

#include <string>

class CConsoleFrame;
struct ConsoleSettings;

namespace designer {

class CObjectFitter;

// A new text typed in place, in the console's default font and colours.
class CInsertTextCmd : public CUndoCommand {
public:
    CInsertTextCmd(CConsoleFrame& frame, CObjectFitter& fitter, const ConsoleSettings& settings, std::string text,
                   POINT topLeft);

    // Adds the text on top; its size is known only once drawn, so it is
    // not fitted.
    bool Execute() override;
    bool Undo() override;
    // False when the user declines to fit it: it stays out, kept here.
    bool Redo() override;

    CScreenObject* Object() const { return m_held.Get(); }
    bool OwnsObject() const { return m_held.IsOwned(); }

private:
    CObjectFitter& m_fitter;
    std::string m_strText;
    POINT m_ptTopLeft;
    LOGFONT m_font;
    COLORREF m_crText;
    COLORREF m_crHilite;
    CHeldObject m_held;
};

}  // namespace designer
