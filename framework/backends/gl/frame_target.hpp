#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "framework/backends/gl/damage.hpp"
#include "framework/backends/gl/gl_object.hpp"

namespace fw::gl {

// Resource: where the last drawn frame is kept, as large as the window's pixels: the window's
// own back buffer where presenting leaves it as it is, otherwise an offscreen copy. A frame is
// drawn into it, whole or only where it changed; a copy is then copied to the window.
struct FrameTarget {
    GlObject framebuffer{};  // the offscreen copy's; none in the back buffer
    GlObject texture{};
    glm::uvec2 size{0};
    bool in_back_buffer = false;
    bool current = false;  // holds what the frame before showed (`Redraw::previous`)
    // Where the last drawn frame was drawn again; the whole window when it was drawn whole.
    // For tests and benchmarks.
    std::vector<PixelRect> redrawn{};
};

// Makes `target` `size` pixels large, in the back buffer or offscreen; anew (and not current)
// when it was another size or kept elsewhere.
void fit_target(FrameTarget& target, glm::uvec2 size, bool in_back_buffer);

// Copies an offscreen target into the window's back buffer, to be shown at the next present,
// and leaves the window's framebuffer bound.
void present_target(const FrameTarget& target);

}  // namespace fw::gl
