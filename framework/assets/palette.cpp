#include "framework/assets/palette.hpp"

#include <cstring>
#include <unordered_map>

namespace fw {

void index_colours(Image& image) {
    const std::size_t texels = std::size_t{image.width} * image.height;
    if (texels < indexed_from_texels || image.pixels.size() != texels * 4) return;
    std::vector<Rgba8> palette;
    std::unordered_map<std::uint32_t, std::uint8_t> index_of;
    std::vector<std::uint8_t> indices(texels);
    std::uint32_t last_colour = 0;
    std::uint8_t last_index = 0;
    for (std::size_t texel = 0; texel < texels; ++texel) {
        std::uint32_t colour = 0;
        std::memcpy(&colour, image.pixels.data() + texel * 4, 4);
        // Pictures of few colours mostly repeat the texel before.
        if (texel > 0 && colour == last_colour) {
            indices[texel] = last_index;
            continue;
        }
        auto found = index_of.find(colour);
        if (found == index_of.end()) {
            if (palette.size() == 256) return;
            found = index_of.emplace(colour, static_cast<std::uint8_t>(palette.size())).first;
            palette.push_back({image.pixels[texel * 4], image.pixels[texel * 4 + 1], image.pixels[texel * 4 + 2],
                               image.pixels[texel * 4 + 3]});
        }
        last_colour = colour;
        last_index = found->second;
        indices[texel] = last_index;
    }
    image.indices = std::move(indices);
    image.palette = std::move(palette);
    image.pixels = std::vector<std::uint8_t>();
}

std::vector<std::uint8_t> rgba_pixels(const Image& image) {
    if (!image.pixels.empty() || !image.indexed()) return image.pixels;
    std::vector<std::uint8_t> pixels(image.indices.size() * 4);
    for (std::size_t texel = 0; texel < image.indices.size(); ++texel) {
        std::memcpy(pixels.data() + texel * 4, image.palette[image.indices[texel]].data(), 4);
    }
    return pixels;
}

}  // namespace fw
