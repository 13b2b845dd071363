#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/assets/image.hpp"

namespace fw {

// Pictures of fewer texels stay RGBA: the saving would be small, and plain colours are the
// cheaper to draw.
inline constexpr std::size_t indexed_from_texels = 256 * 256;

// Holds `image` as indices into a palette of its colours when it is that large, has all its
// pixels and at most 256 colours; otherwise leaves it as it is.
void index_colours(Image& image);

// The picture's pixels, 8-bit RGBA: its own, or the colours its indices name.
std::vector<std::uint8_t> rgba_pixels(const Image& image);

}  // namespace fw
