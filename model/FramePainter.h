#pragma once

#include "platform/core/Geometry.h"

#include <functional>

class CConsoleFrame;
class CDrawingContext;
class CScreenObject;
struct ConsoleSettings;

// Paints a frame as the player shows it, for both programs: background and
// images composed bottom to top into one 8-bit canvas, the canvas drawn
// once, then the texts on top. The designer adds its marks through the
// overlay, which runs after each text or image in the same bottom-to-top
// walk, so a mark lies exactly where it lies in the player's order.
class CFramePainter {
public:
    struct Options {
        // true: each object shows its hilite appearance while its own flag
        // is set (the player's hover); false: every object shows it while
        // showHighlighted is set (the designer, whose flags mean selection).
        bool highlightFromObjects = true;
        bool showHighlighted = false;
        // The part of the frame that is seen (see DrawOptions); null: all.
        const RECT* seen = nullptr;
    };
    using Overlay = std::function<void(CScreenObject&)>;

    // false when no canvas of width x height can be made (nothing drawn).
    static bool Paint(CDrawingContext& dc, CConsoleFrame& frame, const ConsoleSettings& settings, int width,
                      int height, const Options& options, const Overlay& overlay = {});
};
