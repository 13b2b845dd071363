#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "framework/assets/image.hpp"

namespace fw {

// Pictures of fewer texels stay RGBA: the saving would be small, and plain colours are the
// cheaper to draw.
inline constexpr std::size_t indexed_from_texels = 256 * 256;

// Turns RGBA texels, taken in order, into indices into a palette of their colours, for as long
// as there are at most 256 of them.
class ColourIndexer {
public:
    // Makes room for the indices of `texels` texels.
    explicit ColourIndexer(std::size_t texels) { indices_.reserve(texels); }

    // Adds `count` texels of 4 bytes each from `rgba`; false, and none of them added, once they
    // bring a 257th colour.
    bool add(const std::uint8_t* rgba, std::size_t count);

    // The indices of the texels added so far.
    const std::vector<std::uint8_t>& indices() const { return indices_; }
    // The colours they name.
    const std::vector<Rgba8>& palette() const { return palette_; }
    // Moves the indices and the palette into `image`, freeing its pixels.
    void give(Image& image);

private:
    std::vector<std::uint8_t> indices_;
    std::vector<Rgba8> palette_;
    std::unordered_map<std::uint32_t, std::uint8_t> index_of_;
    std::uint32_t last_colour_ = 0;
    std::uint8_t last_index_ = 0;
};

// Holds `image` as indices into a palette of its colours when it is that large, has all its
// pixels and at most 256 colours; otherwise leaves it as it is.
void index_colours(Image& image);

// The RGBA colours that `indices` name in `palette`, 4 bytes each, written from `out`.
void write_colours(const std::vector<std::uint8_t>& indices, const std::vector<Rgba8>& palette, std::uint8_t* out);

// The picture's pixels, 8-bit RGBA: its own, or the colours its indices name.
std::vector<std::uint8_t> rgba_pixels(const Image& image);

}  // namespace fw
