#include "framework/backends/gl/occlusion.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/vec4.hpp>
#include <utility>

namespace fw::gl {

namespace {

// How far the GPU may place an edge or a sample from where it is computed here: vertices are
// snapped to a fraction of a pixel and texture coordinates rounded to a fraction of a texel.
constexpr float pixel_slack = 1.0f / 64.0f;
constexpr float texel_slack = 1.0f / 64.0f;
// Corners this close to a rectangle's make it one.
constexpr float corner_slack = 1.0f / 1024.0f;
// Each piece is one more pass over the items after its start, which costs the software
// driver about as much as filling this many pixels: a cut must skip at least that.
constexpr std::int64_t worth_a_cut = 256 * 256;

PixelRect overlap(const PixelRect& a, const PixelRect& b) { return {glm::max(a.min, b.min), glm::min(a.max, b.max)}; }

bool contains(const PixelRect& outer, const PixelRect& inner) {
    return outer.min.x <= inner.min.x && outer.min.y <= inner.min.y && inner.max.x <= outer.max.x &&
           inner.max.y <= outer.max.y;
}

// The parts of `rect` outside `hole`, which lies within it: the bands above and below it
// across the whole width, then those beside it.
std::vector<PixelRect> around(const PixelRect& rect, const PixelRect& hole) {
    const PixelRect parts[] = {{rect.min, {rect.max.x, hole.min.y}},
                               {{rect.min.x, hole.max.y}, rect.max},
                               {{rect.min.x, hole.min.y}, {hole.min.x, hole.max.y}},
                               {{hole.max.x, hole.min.y}, {rect.max.x, hole.max.y}}};
    std::vector<PixelRect> kept;
    for (const PixelRect& part : parts) {
        if (part.area() > 0) kept.push_back(part);
    }
    return kept;
}

// The part of [0, 1] where a coordinate running from `from` to `to` across it lies strictly
// between `low` and `high`.
std::pair<float, float> share_within(const float from, const float to, const float low, const float high) {
    if (from == to) return low < from && from < high ? std::pair{0.0f, 1.0f} : std::pair{1.0f, 0.0f};
    const float a = (low - from) / (to - from);
    const float b = (high - from) / (to - from);
    return {std::max(0.0f, std::min(a, b)), std::min(1.0f, std::max(a, b))};
}

// The whole pixels whose centres lie at least `slack` inside `from` to `to`, along one axis
// of `size` pixels: [first, end).
std::pair<int, int> pixels_within(const float from, const float to, const float slack, const std::uint32_t size) {
    const float first = std::ceil(std::min(from, to) + slack - 0.5f);
    const float end = std::floor(std::max(from, to) - slack - 0.5f) + 1.0f;
    const float top = static_cast<float>(size);
    return {static_cast<int>(std::clamp(first, 0.0f, top)), static_cast<int>(std::clamp(end, 0.0f, top))};
}

}  // namespace

OpaqueReach opaque_reach(const TexelRect& opaque, const ImageFilter filter) {
    if (opaque.empty()) return {};
    const float reach = filter == ImageFilter::Linear ? 0.5f : 0.0f;
    return {glm::vec2(static_cast<float>(opaque.x0), static_cast<float>(opaque.y0)) + reach,
            glm::vec2(static_cast<float>(opaque.x1), static_cast<float>(opaque.y1)) - reach};
}

PixelRect opaque_pixels(const Quad& quad, const glm::mat4& view_projection, const glm::uvec2 window,
                        const glm::uvec2 texels, const OpaqueReach& reach) {
    if (quad.color.a != 1.0f || texels.x == 0 || texels.y == 0) return {};
    const glm::vec2 low = (reach.min + texel_slack) / glm::vec2(texels);
    const glm::vec2 high = (reach.max - texel_slack) / glm::vec2(texels);
    if (!(low.x < high.x && low.y < high.y)) return {};

    std::array<glm::vec2, 4> p{};
    float w = 0.0f;
    for (std::size_t i = 0; i < 4; ++i) {
        const glm::vec4 clip = view_projection * glm::vec4(quad.corners[i], 1.0f);
        // Texture coordinates run straight across the screen only when every corner has the
        // same w, and none of the quad is clipped away by depth.
        if (!(clip.w > 0.0f) || (i > 0 && clip.w != w) || !(std::abs(clip.z) < clip.w * 0.999f)) return {};
        w = clip.w;
        p[i] = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * glm::vec2(window);
        if (!std::isfinite(p[i].x) || !std::isfinite(p[i].y)) return {};
    }
    // From the corner at `uv_min`, texture coordinate u runs along one side and v along the other.
    const glm::vec2 along_u = p[1] - p[0];
    const glm::vec2 along_v = p[3] - p[0];
    const glm::vec2 skew = glm::abs(p[2] - p[1] - along_v);
    if (skew.x > corner_slack || skew.y > corner_slack) return {};
    const bool u_across = std::abs(along_u.y) <= corner_slack && std::abs(along_v.x) <= corner_slack;
    const bool u_up = std::abs(along_u.x) <= corner_slack && std::abs(along_v.y) <= corner_slack;
    if (u_across == u_up) return {};

    const auto [s0, s1] = share_within(quad.uv_min.x, quad.uv_max.x, low.x, high.x);
    const auto [t0, t1] = share_within(quad.uv_min.y, quad.uv_max.y, low.y, high.y);
    if (!(s0 < s1 && t0 < t1)) return {};
    const glm::vec2 x_ends = u_across ? glm::vec2(s0, s1) * along_u.x : glm::vec2(t0, t1) * along_v.x;
    const glm::vec2 y_ends = u_across ? glm::vec2(t0, t1) * along_v.y : glm::vec2(s0, s1) * along_u.y;
    const float slack = pixel_slack + 2.0f * corner_slack;
    const auto [x0, x1] = pixels_within(p[0].x + x_ends[0], p[0].x + x_ends[1], slack, window.x);
    const auto [y0, y1] = pixels_within(p[0].y + y_ends[0], p[0].y + y_ends[1], slack, window.y);
    if (x0 >= x1 || y0 >= y1) return {};
    return {{x0, y0}, {x1, y1}};
}

bool overlaps(const PixelRect& a, const PixelRect& b) { return overlap(a, b).area() > 0; }

std::vector<Piece> pieces(const PixelRect& rect, const std::span<const Occluder> occluders) {
    // Each part still to place, with how many of the occluders, from the first, may lie over it.
    struct Part {
        PixelRect rect;
        std::size_t below;
    };
    std::vector<Part> open{{rect, occluders.size()}};
    std::vector<Piece> made;
    while (!open.empty()) {
        // The largest part first: it gains the most from a cut.
        const auto largest = std::ranges::max_element(open, {}, [](const Part& part) { return part.rect.area(); });
        const Part part = *largest;
        open.erase(largest);
        // Drawn whole from the last occluder that covers all of it, unless a later one that
        // covers some of it hides enough of the occluders between to pay for more pieces.
        std::size_t base = part.below;
        while (base > 0 && !contains(occluders[base - 1].rect, part.rect)) --base;
        const std::optional<std::size_t> from = base > 0 ? std::optional(occluders[base - 1].item) : std::nullopt;
        std::optional<std::size_t> cut;
        std::vector<PixelRect> rest;
        for (std::size_t k = part.below; k > base && !cut; --k) {
            const PixelRect covered = overlap(occluders[k - 1].rect, part.rect);
            if (covered.area() == 0) continue;
            std::int64_t hidden = 0;
            for (std::size_t j = base; j + 1 < k; ++j) hidden += overlap(occluders[j].rect, covered).area();
            if (hidden < worth_a_cut) continue;
            rest = around(part.rect, covered);
            if (made.size() + open.size() + 1 + rest.size() > most_pieces) break;
            cut = k - 1;
        }
        if (!cut) {
            made.push_back({part.rect, from});
            continue;
        }
        made.push_back({overlap(occluders[*cut].rect, part.rect), occluders[*cut].item});
        // The occluders after the cut one may still lie over what is left.
        for (const PixelRect& left : rest) open.push_back({left, part.below});
    }
    return made;
}

}  // namespace fw::gl
