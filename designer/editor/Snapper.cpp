/*
 * Adjusts a proposed move so that the moved rectangle rests on guides or grid lines. The two axes
 * are handled separately by the same steps: a guide target within reach wins, and the grid serves
 * only when there is none. Guides are gathered once the final delta is known, so they include all
 * the targets met, not just the one that drew the rectangle.
 */
#include "designer/editor/Snapper.h"

#include <array>
#include <cstdlib>
#include <optional>

namespace designer {

namespace {

// One axis of a move: the moved edges and centre (before the move), the
// targets they may rest on, and the shift that brings the nearest within
// reach onto its target.
struct Axis {
    std::array<int, 3> edges;  // low, centre, high
    std::vector<int> targets;
};

// With edge 10, delta 5, target 18 and reach 4 the shift is 3. On equal distances the first found
// stays, the low edge before the centre.
std::optional<int> NearestShift(const Axis& axis, int delta, int reach)
{
    std::optional<int> best;
    for (int edge : axis.edges)
        for (int target : axis.targets) {
            const int shift = target - (edge + delta);
            if (std::abs(shift) <= reach && (!best || std::abs(shift) < std::abs(*best)))
                best = shift;
        }
    return best;
}

void AddGuides(const Axis& axis, int delta, bool upright, std::vector<Guide>& guides)
{
    for (int edge : axis.edges)
        for (int target : axis.targets)
            if (edge + delta == target) {
                // Objects aligned with each other share a target, which gives one guide.
                const Guide g{upright, target};
                bool known = false;
                for (const Guide& o : guides)
                    known = known || o == g;
                if (!known)
                    guides.push_back(g);
            }
}

}  // namespace

int CSnapper::ToGrid(int v, int grid)
{
    if (grid <= 0)
        return v;
    // Rounds down for negatives too: -5 on a grid of 8 has -8 below it. A tie goes up, so 4
    // becomes 8.
    const int below = (v >= 0 ? v / grid : -((-v + grid - 1) / grid)) * grid;
    return v - below < grid - (v - below) ? below : below + grid;
}

CSnapper::Move CSnapper::SnapMove(const RECT& moving, POINT delta, const std::vector<RECT>& others, const RECT& frame,
                                  const Options& options)
{
    Axis across{{moving.left, (moving.left + moving.right) / 2, moving.right}, {}};
    Axis down{{moving.top, (moving.top + moving.bottom) / 2, moving.bottom}, {}};
    if (options.guides) {
        across.targets.push_back((frame.left + frame.right) / 2);
        down.targets.push_back((frame.top + frame.bottom) / 2);
        for (const RECT& r : others) {
            across.targets.insert(across.targets.end(), {r.left, (r.left + r.right) / 2, r.right});
            down.targets.insert(down.targets.end(), {r.top, (r.top + r.bottom) / 2, r.bottom});
        }
    }
    Move move{delta, {}};
    // The grid aligns the low edge's final position, not the delta: low 3 moved by 4 on a grid of
    // 8 lands on 8, making the delta 5.
    const auto snap = [&](const Axis& axis, std::int32_t& d, int low) {
        if (const std::optional<int> shift = options.guides ? NearestShift(axis, d, options.reach) : std::nullopt)
            d += *shift;
        else if (options.grid > 0)
            d += ToGrid(low + d, options.grid) - (low + d);
    };
    snap(across, move.delta.x, moving.left);
    snap(down, move.delta.y, moving.top);
    if (options.guides) {
        AddGuides(across, move.delta.x, true, move.guides);
        AddGuides(down, move.delta.y, false, move.guides);
    }
    return move;
}

}  // namespace designer
