#pragma once

#include <cstddef>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <optional>
#include <span>
#include <vector>

#include "framework/assets/image.hpp"
#include "framework/backends/gl/damage.hpp"
#include "framework/backends/gl/gl_device.hpp"
#include "framework/render/draw_list.hpp"
#include "framework/render/gpu_images.hpp"

namespace fw::gl {

// Where a picture sampled with `filter` reads the texels of `opaque` alone: a linear sample
// reaches half a texel around the point it is taken at.
OpaqueReach opaque_reach(const TexelRect& opaque, ImageFilter filter);

// The pixels that `quad`, of a picture `texels` in size that samples opaque within `reach`,
// certainly paints over with fully opaque colours on a window of `window` pixels seen through
// `view_projection`: those whose centres lie inside it and sample within the reach. Empty
// unless its tint's alpha is exactly 1 and its corners make an axis-aligned rectangle there.
PixelRect opaque_pixels(const Quad& quad, const glm::mat4& view_projection, glm::uvec2 window, glm::uvec2 texels,
                        const OpaqueReach& reach);

// Whether the two share a pixel.
bool overlaps(const PixelRect& a, const PixelRect& b);

// An item that hides everything drawn before it within `rect`.
struct Occluder {
    std::size_t item = 0;
    PixelRect rect{};
};

// A part of a rectangle to draw and the item it is drawn from; from the clear on when none.
struct Piece {
    PixelRect rect{};
    std::optional<std::size_t> from{};

    friend bool operator==(const Piece&, const Piece&) = default;
};

// The most pieces that one rectangle is cut into: each is one more pass over the items.
inline constexpr std::size_t most_pieces = 8;

// Pieces that make up `rect` between them, none overlapping another, each drawn from one of
// `occluders` (in drawing order) that covers all of it, or from the clear on when none does.
// A part is cut out for a later occluder when that hides enough of the occluders under it;
// at most `most_pieces`.
std::vector<Piece> pieces(const PixelRect& rect, std::span<const Occluder> occluders);

}  // namespace fw::gl
