#pragma once

#include "framework/render/draw_list.hpp"

namespace fw {

// Resource: which frames are drawn and presented, so that a still screen costs almost
// nothing. At the end of `Render` a frame is due when what it shows differs from the frame
// before or a redraw was requested; the renderer draws only a due frame and marks it drawn;
// the runner presents only a drawn frame.
struct Redraw {
    bool requested = true;  // the next frame is due whatever it shows (set by the backends)
    bool due = false;
    bool drawn = false;
    DrawList previous{};  // what the frame before showed
};

}  // namespace fw
