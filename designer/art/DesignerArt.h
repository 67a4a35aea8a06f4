#pragma once

// The designer's pictures: toolbar buttons, the frames tree, the program
// icons and the cursors of the drawing tools. They are compiled in (SVG and
// XPM under resources/), so nothing of ours has to be found on disk at run
// time. Each call makes a new icon or pixmap; a QGuiApplication must exist.

#include <QCursor>
#include <QIcon>
#include <QPixmap>

#include <vector>

namespace designer {

// The sizes the toolbars show their pictures at: the usual and the small.
inline constexpr int kToolbarIconSize = 24;
inline constexpr int kSmallToolbarIconSize = 16;

// The toolbar picture of a command, a drawing that stays crisp at every
// size and screen scale: the desktop icon theme's for the standard actions
// the theme has (so undo looks as it does in the user's other programs),
// ours otherwise. A null icon for a command without one.
QIcon CommandIcon(int command);
// Ours alone, whatever the theme has.
QIcon OwnCommandIcon(int command);
// Every command that has a toolbar picture.
const std::vector<int>& CommandsWithPictures();

QPixmap FramePicture();  // frames tree, a frame
QPixmap RootPicture();   // frames tree, the root item

QIcon DesignerIcon();
QIcon PlayerIcon();

QCursor LinkToolCursor();
QCursor TextToolCursor();
QCursor ImageToolCursor();

}  // namespace designer
