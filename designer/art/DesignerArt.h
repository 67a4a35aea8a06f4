#pragma once

// The designer's pictures: toolbar buttons, the frames tree, the program
// icons and the cursors of the drawing tools. They are compiled in (XPM
// under resources/), so nothing has to be found on disk at run time.
// Each call makes a new pixmap; a QGuiApplication must exist.

#include <QCursor>
#include <QIcon>
#include <QPixmap>

#include <vector>

namespace designer {

// The toolbar picture of a command (16 x 15); a null pixmap for a command without one.
QPixmap CommandPicture(int command);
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
