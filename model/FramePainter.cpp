/*
 * Composes a frame in memory, copies it to the context once and then draws the texts straight
 * after. Successive bottom-to-top walks first count the texts, then compose the images, then draw
 * texts and run the overlay. Because the canvas is copied between the last two, a text ends up
 * above even those images that come later in the order.
 */
#include "model/FramePainter.h"

#include "model/ConsoleFrame.h"
#include "imaging/Dib.h"
#include "platform/core/DrawingContext.h"
#include "model/ScreenObject.h"

#include <cstddef>

bool CFramePainter::Paint(CDrawingContext& dc, CConsoleFrame& frame, const ConsoleSettings& settings, int width,
                          int height, const Options& options, const Overlay& overlay)
{
    CDib canvas;
    if (!canvas.CreateBlank(width, height))
        return false;
    const CBackgroundImage& background = frame.Background();
    canvas.Fill(width, height, background.GetColor());
    background.Draw(canvas, settings, width, height);
    // Only the part seen goes through the canvas and onto the context; the
    // pixels there are the same as when all of it is drawn.
    const RECT whole{0, 0, width, height};
    // Clipped to the frame: at width 640, a seen part from 600 to 700 becomes 600 to 640. The draw
    // options point at this local.
    const RECT seen = IntersectRects(options.seen ? *options.seen : whole, whole);
    const auto appearance = [&](const CScreenObject& o) {
        return DrawOptions{options.highlightFromObjects ? o.IsHighlighted() : options.showHighlighted, false, &seen};
    };
    std::size_t texts = 0;
    for (CScreenObject* o : frame.ObjectsBottomUp())
        texts += o->GetType() == kTextObject;
    dc.ExpectFrameTexts(texts);
    for (CScreenObject* o : frame.ObjectsBottomUp())
        if (o->GetType() == kImageObject)
            o->Draw(dc, canvas, appearance(*o));
    canvas.Draw(dc, 0, 0, seen);
    for (CScreenObject* o : frame.ObjectsBottomUp()) {
        // A link gets neither drawing nor overlay call.
        if (o->GetType() == kLinkObject)
            continue;
        if (o->GetType() == kTextObject)
            o->Draw(dc, canvas, appearance(*o));
        if (overlay)
            overlay(*o);
    }
    return true;
}
