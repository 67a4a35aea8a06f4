#pragma once

namespace designer {

// The direction a layout command works along: across the frame
// (horizontal) or down it (vertical).
enum class LayoutAxis { Horizontal, Vertical };

}  // namespace designer
