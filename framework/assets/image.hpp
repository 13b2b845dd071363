#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

namespace fw {

// A rectangle of a picture's texels, rows from the top: from column `x0` and row `y0` up to,
// not including, column `x1` and row `y1`.
struct TexelRect {
    std::uint32_t x0 = 0;
    std::uint32_t y0 = 0;
    std::uint32_t x1 = 0;
    std::uint32_t y1 = 0;

    // Whether it holds no texel.
    bool empty() const { return x1 <= x0 || y1 <= y0; }

    friend bool operator==(const TexelRect&, const TexelRect&) = default;
};

// Asset: a decoded picture, 8-bit RGBA, rows from the top, as the file stores its colours (sRGB).
// Once a renderer holds the picture its pixels are freed and the size stays; a change through
// `Assets<Image>::get_mut` gives it all its pixels again.
struct Image {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes, or none once uploaded
    // A large rectangle of texels that are all fully opaque, empty when there is none; found
    // where the picture is decoded, none while unknown. It stays when the pixels are freed.
    std::optional<TexelRect> opaque{};

    // Called by `Assets<Image>::get_mut` before a change: the opaque rectangle may not hold after it.
    void changing() { opaque.reset(); }
};

// Resource: the widest and tallest picture that the renderer can draw, published by a renderer
// that has a limit. A picture file beyond it fails to load.
struct ImageLimits {
    std::uint32_t max_side = std::numeric_limits<std::uint32_t>::max();
};

}  // namespace fw
