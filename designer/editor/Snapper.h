#pragma once

#include "platform/core/Geometry.h"

#include <vector>

namespace designer {

// A thin line across the frame where a moved edge or centre meets another
// object's or the frame's centre: x = at for an upright one, y = at else.
struct Guide {
    bool upright = false;
    int at = 0;
    bool operator==(const Guide&) const = default;
};

// Where a moved selection, a drawn link or a dragged edge comes to rest:
// on another object's edge or centre or the frame's centre when one is
// within reach (smart guides), else on the grid when snapping to it. All
// in frame pixels.
class CSnapper {
public:
    struct Options {
        int grid = 0;    // the grid's spacing; 0: no snapping to a grid
        bool guides = true;
        int reach = 4;   // how far an edge is drawn to a guide
    };
    struct Move {
        POINT delta;
        std::vector<Guide> guides;
    };

    // The grid line nearest v (v itself with no grid).
    static int ToGrid(int v, int grid);
    static POINT ToGrid(POINT p, int grid) { return {ToGrid(p.x, grid), ToGrid(p.y, grid)}; }
    // The delta near delta that moves moving (the selection's bounds) to
    // rest, and the guides it then meets; others are the objects that stay.
    static Move SnapMove(const RECT& moving, POINT delta, const std::vector<RECT>& others, const RECT& frame,
                         const Options& options);
};

}  // namespace designer
