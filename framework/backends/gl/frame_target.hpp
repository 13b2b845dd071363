#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "framework/backends/gl/damage.hpp"
#include "framework/backends/gl/gl_object.hpp"

namespace fw::gl {

// Resource: the offscreen copy of the last drawn frame, as large as the window's pixels. A
// frame is drawn into it, whole or only where it changed, and then copied to the window.
struct FrameTarget {
    GlObject framebuffer{};
    GlObject texture{};
    glm::uvec2 size{0};
    bool current = false;  // holds what the frame before showed (`Redraw::previous`)
    // Where the last drawn frame was drawn again; the whole window when it was drawn whole.
    // For tests and benchmarks.
    std::vector<PixelRect> redrawn{};
};

// Makes `target` `size` pixels large, anew (and not current) when it was another size.
void fit_target(FrameTarget& target, glm::uvec2 size);

// Copies the target into the window's back buffer, to be shown at the next swap, and leaves
// the window's framebuffer bound.
void present_target(const FrameTarget& target);

}  // namespace fw::gl
