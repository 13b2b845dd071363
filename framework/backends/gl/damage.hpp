#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <optional>
#include <vector>

#include "framework/render/draw_list.hpp"

namespace fw::gl {

// A rectangle of the window's physical pixels, counted from the bottom-left as GL counts
// them: from `min` up to, not including, `max`.
struct PixelRect {
    glm::ivec2 min{0};
    glm::ivec2 max{0};

    // How many pixels it holds.
    std::int64_t area() const;

    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// The smallest rectangle holding both.
PixelRect unite(const PixelRect& a, const PixelRect& b);

// The pixels of a window of `window` pixels seen through `projection` that `quad` can touch,
// with a margin to spare and kept inside the window; none when that is unbounded (a corner
// behind the view or at infinity).
std::optional<PixelRect> quad_pixels(const Quad& quad, const glm::mat4& projection, glm::uvec2 window);

// The projection of the screen's texts: logical pixels from the top-left, y down.
glm::mat4 screen_projection(glm::vec2 logical_size);

// Where the frame that `now` shows can differ from the one `before` showed, as a few
// rectangles of pixels, none at all when nothing changed. Items are told apart by value: one
// in a single list damages every pixel it can touch, and so do the fewest of those in both
// whose removal leaves the rest in the same order. None when that cannot be bounded and the
// whole frame is to be drawn: another camera, clear colour or window size, or a damaging
// mesh whose material gives no bounds.
std::optional<std::vector<PixelRect>> damage(const DrawList& before, const DrawList& now);

}  // namespace fw::gl
