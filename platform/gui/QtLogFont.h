#pragma once

#include "platform/core/Font.h"

#include <QFont>

// The LOGFONT documents store for a Qt font (the reverse of
// CQtFontFactory::Convert): face (at most 31 bytes, cut at a character),
// em height in pixels (from points at the screen's logical pixels per inch
// when the font has no pixel size), weight and italic from font; underline,
// strike-out and every other field from keep.
LOGFONT LogFontFromQFont(const QFont& font, const LOGFONT& keep);
