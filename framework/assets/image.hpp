#pragma once

#include <cstdint>
#include <limits>
#include <vector>

namespace fw {

// Asset: a decoded picture, 8-bit RGBA, rows from the top, as the file stores its colours (sRGB).
// Once a renderer holds the picture its pixels are freed and the size stays; a change through
// `Assets<Image>::get_mut` gives it all its pixels again.
struct Image {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes, or none once uploaded
};

// Resource: the widest and tallest picture that the renderer can draw, published by a renderer
// that has a limit. A picture file beyond it fails to load.
struct ImageLimits {
    std::uint32_t max_side = std::numeric_limits<std::uint32_t>::max();
};

}  // namespace fw
