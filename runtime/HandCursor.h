#pragma once

#include <QCursor>

// The hand shown over links that ask for it: the player's own cursor image.
QCursor HandCursor();
