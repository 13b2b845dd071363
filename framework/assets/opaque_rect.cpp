#include "framework/assets/opaque_rect.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fw {

TexelRect largest_opaque_rect(const Image& image) {
    const std::size_t width = image.width;
    if (!image.has_texels()) return {};
    // Row by row, the opaque run ending at each column's texel; the largest rectangle resting
    // on that row is found from those heights with a stack of rising ones.
    std::vector<std::uint32_t> heights(width, 0);
    std::vector<std::size_t> rising;
    rising.reserve(width + 1);
    TexelRect best{};
    std::uint64_t best_area = 0;
    for (std::uint32_t y = 0; y < image.height; ++y) {
        const std::size_t row = std::size_t{y} * width;
        for (std::size_t x = 0; x < width; ++x) heights[x] = image.alpha(row + x) == 255 ? heights[x] + 1 : 0;
        rising.clear();
        for (std::size_t x = 0; x <= width; ++x) {
            const std::uint32_t height = x < width ? heights[x] : 0;
            while (!rising.empty() && heights[rising.back()] >= height) {
                const std::uint32_t top = heights[rising.back()];
                rising.pop_back();
                const std::size_t left = rising.empty() ? 0 : rising.back() + 1;
                const std::uint64_t area = std::uint64_t{top} * (x - left);
                if (area <= best_area) continue;
                best_area = area;
                best = {static_cast<std::uint32_t>(left), y + 1 - top, static_cast<std::uint32_t>(x), y + 1};
            }
            rising.push_back(x);
        }
    }
    return best;
}

}  // namespace fw
