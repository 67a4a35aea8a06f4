#pragma once

#include "platform/core/Color.h"
#include "platform/core/Geometry.h"

#include <QPoint>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CScreenObject;
class QEvent;
class QKeyEvent;
class QMimeData;
struct LOGFONT;

namespace designer {

class CFrameEditView;

// The commands an editor runs on its frame's selection: the property
// dialogs, the stacking and layout commands, text attributes and pictures
// dropped on it. Each change is one step of the frame's history.
class CFrameEditCommands {
public:
    explicit CFrameEditCommands(CFrameEditView& view) : m_view(view) {}

    // Properties: of the current object, or of the frame without one.
    void RunProperties();
    // Properties of the topmost object at point, which becomes the
    // current one (of the frame where there is none).
    void RunPropertiesAt(POINT point);
    // Bring To Front, Send To Back and the alignment and spacing commands.
    void RunLayoutCommand(int id);
    void ApplyFontStyle(std::int32_t weight, bool italic, bool underline);
    void ApplyTextColor(int which, COLORREF color);
    void ApplyDefaultFont();
    bool DropPictures(const std::vector<std::string>& files, POINT point);
    // The local files a drag carries.
    static std::vector<std::string> DroppedFiles(const QMimeData* data);
    // Undo and redo of the frame's history.
    void UndoStep(bool redo);
    // Offers to grow the window over an object outside the frame; false
    // when the user declines.
    bool FitObject(CScreenObject& object);
    // The editor's shortcut menu, its commands posted to the main window.
    void ShowContextMenu(QPoint global);
    // The designer's own events for the editor (commands, text
    // attributes); false for any other event.
    bool HandleEvent(QEvent& event);
    // The keys of every tool: Delete (and Backspace) deletes the
    // selection, Ctrl+A selects everything; false for any other key.
    bool HandleKey(const QKeyEvent& event);

private:
    // Records change (of a text's font, text colour and hilite colour) on
    // every selected text as one step; nothing when no text changes.
    void ApplyToSelectedTexts(const std::function<void(LOGFONT&, COLORREF&, COLORREF&)>& change);

    CFrameEditView& m_view;
};

}  // namespace designer
