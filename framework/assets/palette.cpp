/*
 * Packs RGBA texels into one-byte indices into a palette of at most 256 colours, and turns them
 * back. `ColourIndexer::add` builds the indices and palette texel by texel, and `give` then hands
 * both to an `Image`. `index_colours` runs this over a whole picture, while `rgba_pixels` and
 * `write_colours` rebuild RGBA bytes from the indices.
 */
#include "framework/assets/palette.hpp"

#include <cstring>
#include <utility>

namespace fw {

bool ColourIndexer::add(const std::uint8_t* rgba, const std::size_t count) {
    const std::size_t first = indices_.size();
    for (std::size_t texel = 0; texel < count; ++texel) {
        const std::uint8_t* bytes = rgba + texel * 4;
        std::uint32_t colour = 0;
        // The four bytes become one key whatever their alignment; only equality of keys is used,
        // so byte order does not matter.
        std::memcpy(&colour, bytes, 4);
        // Pictures of few colours mostly repeat the texel before.
        if (indices_.empty() || colour != last_colour_) {
            auto found = index_of_.find(colour);
            if (found == index_of_.end()) {
                if (palette_.size() == 256) {
                    // Cutting back to `first` drops only the indices of this call's texels; those
                    // from earlier calls stay.
                    indices_.resize(first);
                    return false;
                }
                // The new colour's index is the palette's size before the push, 0 to 255, so it
                // fits a byte.
                found = index_of_.emplace(colour, static_cast<std::uint8_t>(palette_.size())).first;
                palette_.push_back({bytes[0], bytes[1], bytes[2], bytes[3]});
            }
            last_colour_ = colour;
            last_index_ = found->second;
        }
        indices_.push_back(last_index_);
    }
    return true;
}

void ColourIndexer::give(Image& image) {
    image.indices = std::move(indices_);
    image.palette = std::move(palette_);
    // Assigning a fresh vector lets go of the pixels' storage, which `clear` would keep.
    image.pixels = std::vector<std::uint8_t>();
}

void index_colours(Image& image) {
    const std::size_t texels = std::size_t{image.width} * image.height;
    // For example, 256 x 256 texels with 262144 bytes of pixels is indexed; a smaller picture or
    // one of mismatched size is left as is.
    if (texels < indexed_from_texels || image.pixels.size() != texels * 4) return;
    ColourIndexer indexer(texels);
    if (indexer.add(image.pixels.data(), texels)) indexer.give(image);
}

void write_colours(const std::vector<std::uint8_t>& indices, const std::vector<Rgba8>& palette, std::uint8_t* out) {
    for (const std::uint8_t index : indices) {
        std::memcpy(out, palette[index].data(), 4);
        out += 4;
    }
}

std::vector<std::uint8_t> rgba_pixels(const Image& image) {
    // A copy of its own pixels whenever it has them or no indices.
    if (!image.pixels.empty() || !image.indexed()) return image.pixels;
    std::vector<std::uint8_t> pixels(image.indices.size() * 4);
    write_colours(image.indices, image.palette, pixels.data());
    return pixels;
}

}  // namespace fw
