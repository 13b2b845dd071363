#pragma once

#include <array>
#include <cstddef>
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

// One colour of a palette: red, green, blue and alpha.
using Rgba8 = std::array<std::uint8_t, 4>;

// Asset: a decoded picture, 8-bit RGBA, rows from the top, as the file stores its colours (sRGB).
// A large picture of few colours may instead hold each texel as one byte, an index into its
// palette: a quarter of the memory, decoded and on the GPU. Once a renderer holds the picture
// its texels are freed and the size stays; a change through `Assets<Image>::get_mut` gives it
// all its pixels again.
struct Image {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;     // width * height * 4 bytes, or none once uploaded or when indexed
    std::vector<std::uint8_t> indices{};  // width * height, into `palette`, when indexed
    std::vector<Rgba8> palette{};         // at most 256 colours, when indexed
    // A large rectangle of texels that are all fully opaque, empty when there is none; found
    // where the picture is decoded, none while unknown. It stays when the pixels are freed.
    std::optional<TexelRect> opaque{};

    // Whether every texel is there: as pixels, or else as indices.
    bool has_texels() const {
        const std::size_t texels = std::size_t{width} * height;
        return pixels.size() >= texels * 4 || (pixels.empty() && indexed());
    }
    // Whether the texels are held as indices into `palette`.
    bool indexed() const { return !palette.empty() && indices.size() >= std::size_t{width} * height; }
    // The alpha of the `texel`th texel, row by row from the top-left; `has_texels()` must hold.
    std::uint8_t alpha(const std::size_t texel) const {
        return pixels.empty() ? palette[indices[texel]][3] : pixels[texel * 4 + 3];
    }

    // Called by `Assets<Image>::get_mut` before a change: the opaque rectangle may not hold after it.
    void changing() { opaque.reset(); }
};

// Resource: the widest and tallest picture that the renderer can draw, published by a renderer
// that has a limit. A picture file beyond it fails to load.
struct ImageLimits {
    std::uint32_t max_side = std::numeric_limits<std::uint32_t>::max();
};

}  // namespace fw
