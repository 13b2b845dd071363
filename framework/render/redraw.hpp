#pragma once

#include "framework/render/draw_list.hpp"

namespace fw {

// Resource: which frames are drawn and presented, so that a still screen costs almost
// nothing. At the end of `Render` a frame is due when what it shows differs from the frame
// before or a redraw was requested; the renderer draws only a due frame and marks it drawn;
// the runner presents only a drawn frame. A renderer may draw again only what changed
// since the frame before, unless the frame is to be drawn whole.
struct Redraw {
    bool requested = true;  // the next frame is due and drawn whole whatever it shows (set by the backends)
    bool due = false;
    bool whole = false;  // the due frame was requested: pixels may have changed where no item did
    bool drawn = false;
    DrawList previous{};  // what the frame before showed
};

}  // namespace fw
