#include "framework/backends/gl/picture_margins.hpp"

#include <algorithm>
#include <cstddef>
#include <glm/vec2.hpp>

namespace fw::gl {

namespace {

// Cutting margins that hold less than this share of a picture saves too little to make its
// quads cost a clipping.
constexpr std::uint64_t worth_cutting = 8;  // one texel in eight

}  // namespace

TexelRect kept_texels(const Image& image) {
    const TexelRect whole{0, 0, image.width, image.height};
    // Too few texels to look at: the upload refuses the picture.
    if (!image.has_texels()) return whole;
    const auto area = [](const TexelRect& rect) { return std::uint64_t{rect.x1 - rect.x0} * (rect.y1 - rect.y0); };
    const auto shows = [&](const std::uint32_t x, const std::uint32_t y) {
        return image.alpha(std::size_t{y} * image.width + x) != 0;
    };
    glm::uvec2 min{image.width, image.height};
    glm::uvec2 max{0, 0};
    for (std::uint32_t y = 0; y < image.height; ++y) {
        std::uint32_t left = 0;
        while (left < image.width && !shows(left, y)) ++left;
        if (left == image.width) continue;
        std::uint32_t right = image.width;
        while (!shows(right - 1, y)) --right;
        min = {std::min(min.x, left), std::min(min.y, y)};
        max = {std::max(max.x, right), y + 1};
    }
    if (max.x == 0) return {0, 0, std::min(image.width, 1u), std::min(image.height, 1u)};
    const TexelRect kept{min.x - std::min(min.x, 1u), min.y - std::min(min.y, 1u), std::min(max.x + 1, image.width),
                         std::min(max.y + 1, image.height)};
    const std::uint64_t cut = area(whole) - area(kept);
    return cut * worth_cutting >= area(whole) ? kept : whole;
}

}  // namespace fw::gl
