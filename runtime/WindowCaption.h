#pragma once

class QString;
class QWidget;

namespace runtime {

// The caption of the console window, exactly as the frame gives it. Qt's X11
// platform shows the program's name instead of an empty title; an empty
// frame title means an empty caption, so there the title the window manager
// reads is emptied again.
class CWindowCaption {
public:
    static void Set(QWidget& window, const QString& caption);
    // Qt writes the title again when it makes the native window: called once
    // that exists (when the window is shown).
    static void Reapply(QWidget& window);
};

}  // namespace runtime
