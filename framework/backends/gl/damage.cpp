#include "framework/backends/gl/damage.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/vec4.hpp>
#include <unordered_map>
#include <variant>

namespace fw::gl {

namespace {

// Pixels added around each item's projected corners, so that rounding where its edges fall
// can never reach past its rectangle.
constexpr float margin = 2.0f;
// Each rectangle is one more pass over the items: two are joined when that draws at most
// this many pixels more.
constexpr std::int64_t join_slack = 64 * 64;
// Rectangles left at most after joining.
constexpr std::size_t most_rects = 4;
// Past this many, the rectangles are joined into one rather than compared pair by pair.
constexpr std::size_t many_rects = 32;

// One item of a list in drawing order: a world item or a screen text.
using Entry = std::variant<const Quad*, const MeshDraw*, const TextDraw*>;

bool same(const Entry& a, const Entry& b) {
    if (a.index() != b.index()) return false;
    return std::visit([&](const auto* item) { return *item == *std::get<decltype(item)>(b); }, a);
}

// The items that `list` draws, in the order it draws them.
std::vector<Entry> entries_of(const DrawList& list) {
    std::vector<Entry> entries;
    entries.reserve(list.order.size() + list.screen.size());
    if (list.view_projection) {
        for (const DrawKey key : list.order) {
            std::visit([&](const auto& item) { entries.emplace_back(&item); }, list.world[key.index()]);
        }
    }
    for (const TextDraw& text : list.screen) entries.emplace_back(&text);
    return entries;
}

// Mixes `value` into a hash of equal items: equal values give equal hashes.
void mix(std::uint64_t& hash, const std::uint64_t value) {
    hash ^= value + 0x9e37'79b9'7f4a'7c15u + (hash << 6) + (hash >> 2);
}
// Adding zero turns -0 into +0, which compares equal to it.
void mix(std::uint64_t& hash, const float value) {
    mix(hash, std::uint64_t{std::bit_cast<std::uint32_t>(value + 0.0f)});
}
template <glm::length_t N>
void mix(std::uint64_t& hash, const glm::vec<N, float>& value) {
    for (glm::length_t i = 0; i < N; ++i) mix(hash, value[i]);
}
void mix(std::uint64_t& hash, const void* pointer) {
    mix(hash, std::uint64_t{reinterpret_cast<std::uintptr_t>(pointer)});
}

std::uint64_t hash_of(const Quad& quad) {
    std::uint64_t hash = 1;
    for (const glm::vec3& corner : quad.corners) mix(hash, corner);
    mix(hash, quad.uv_min);
    mix(hash, quad.uv_max);
    mix(hash, glm::vec4(quad.color.r, quad.color.g, quad.color.b, quad.color.a));
    if (const auto* image = std::get_if<AssetId<Image>>(&quad.texture)) {
        mix(hash, image->value);
    } else {
        const auto& page = std::get<AtlasPage>(quad.texture);
        mix(hash, page.atlas.font.value);
        mix(hash, std::uint64_t{page.atlas.pixel_size});
        mix(hash, std::uint64_t{page.page});
    }
    return hash;
}

std::uint64_t hash_of(const MeshDraw& mesh) {
    std::uint64_t hash = 2;
    mix(hash, mesh.mesh.value);
    mix(hash, mesh.shader.value);
    mix(hash, mesh.bind_group.get());
    for (glm::length_t column = 0; column < 4; ++column) mix(hash, mesh.model[column]);
    return hash;
}

std::uint64_t hash_of(const TextDraw& text) {
    std::uint64_t hash = 3;
    mix(hash, text.run.get());
    for (glm::length_t column = 0; column < 4; ++column) mix(hash, text.placement[column]);
    mix(hash, text.shift);
    return hash;
}

std::uint64_t hash_of(const Entry& entry) {
    return std::visit([](const auto* item) { return hash_of(*item); }, entry);
}

// The pixels that points projected onto the window fall within, grown by the margin and
// kept inside the window; unbounded once a point falls nowhere (behind the view or at infinity).
class PixelBox {
public:
    PixelBox(const glm::mat4& projection, const glm::uvec2 window) : projection_(projection), window_(window) {}

    void add(const glm::vec3& point) {
        const glm::vec4 clip = projection_ * glm::vec4(point, 1.0f);
        if (!(clip.w > 0.0f)) {
            bounded_ = false;
            return;
        }
        const glm::vec2 pixel = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * glm::vec2(window_);
        if (!std::isfinite(pixel.x) || !std::isfinite(pixel.y)) {
            bounded_ = false;
            return;
        }
        min_ = glm::min(min_, pixel);
        max_ = glm::max(max_, pixel);
    }

    // None when unbounded; an empty rectangle when no point was added or all lie outside.
    std::optional<PixelRect> rect() const {
        if (!bounded_) return std::nullopt;
        if (min_.x > max_.x) return PixelRect{};
        const glm::vec2 top(window_);
        const glm::vec2 low = glm::clamp(glm::floor(min_ - margin), glm::vec2(0.0f), top);
        const glm::vec2 high = glm::clamp(glm::ceil(max_ + margin), glm::vec2(0.0f), top);
        return PixelRect{glm::ivec2(low), glm::ivec2(high)};
    }

private:
    glm::mat4 projection_;
    glm::uvec2 window_;
    glm::vec2 min_{INFINITY};
    glm::vec2 max_{-INFINITY};
    bool bounded_ = true;
};

// Every pixel that `entry` of `list` can touch; none when that is unknown.
std::optional<PixelRect> footprint(const Entry& entry, const DrawList& list) {
    if (const auto* text = std::get_if<const TextDraw*>(&entry)) {
        PixelBox box((*text)->on_screen ? screen_projection(list.logical_size) : *list.view_projection,
                     list.physical_size);
        (*text)->for_each_quad([&](const Quad& quad) {
            for (const glm::vec3& corner : quad.corners) box.add(corner);
        });
        return box.rect();
    }
    if (const auto* quad = std::get_if<const Quad*>(&entry)) {
        return quad_pixels(**quad, *list.view_projection, list.physical_size);
    }
    PixelBox box(*list.view_projection, list.physical_size);
    const MeshDraw& mesh = *std::get<const MeshDraw*>(entry);
    if (!mesh.bounds) return std::nullopt;
    for (const glm::vec2 corner : {mesh.bounds->min, glm::vec2(mesh.bounds->max.x, mesh.bounds->min.y),
                                   mesh.bounds->max, glm::vec2(mesh.bounds->min.x, mesh.bounds->max.y)}) {
        box.add(glm::vec3(mesh.model * glm::vec4(corner, 0.0f, 1.0f)));
    }
    return box.rect();
}

// How many pixels joining `a` and `b` draws beyond the two.
std::int64_t growth(const PixelRect& a, const PixelRect& b) { return unite(a, b).area() - a.area() - b.area(); }

// Joins rectangles while that adds few pixels, then the closest ones until a few are left.
std::vector<PixelRect> joined(std::vector<PixelRect> rects) {
    if (rects.size() > many_rects) {
        for (std::size_t i = 1; i < rects.size(); ++i) rects[0] = unite(rects[0], rects[i]);
        rects.resize(1);
        return rects;
    }
    const auto join = [&](std::size_t i, std::size_t j) {
        rects[i] = unite(rects[i], rects[j]);
        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
    };
    for (bool again = true; again;) {
        again = false;
        for (std::size_t i = 0; i < rects.size() && !again; ++i) {
            for (std::size_t j = i + 1; j < rects.size() && !again; ++j) {
                if (growth(rects[i], rects[j]) > join_slack) continue;
                join(i, j);
                again = true;
            }
        }
    }
    while (rects.size() > most_rects) {
        std::size_t best_i = 0, best_j = 1;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                if (growth(rects[i], rects[j]) < growth(rects[best_i], rects[best_j])) best_i = i, best_j = j;
            }
        }
        join(best_i, best_j);
    }
    return rects;
}

// Which of `values` make up a longest rising run of them, in their order.
std::vector<bool> longest_rising(const std::vector<std::size_t>& values) {
    // tails[k]: the position of the smallest last value of a rising run of k + 1 values so far.
    std::vector<std::size_t> tails;
    std::vector<std::size_t> before(values.size());
    constexpr std::size_t none = static_cast<std::size_t>(-1);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const auto at = std::ranges::lower_bound(tails, values[i], {}, [&](std::size_t t) { return values[t]; });
        before[i] = at == tails.begin() ? none : *(at - 1);
        if (at == tails.end()) {
            tails.push_back(i);
        } else {
            *at = i;
        }
    }
    std::vector<bool> in_run(values.size(), false);
    for (std::size_t i = tails.empty() ? none : tails.back(); i != none; i = before[i]) in_run[i] = true;
    return in_run;
}

}  // namespace

PixelRect unite(const PixelRect& a, const PixelRect& b) { return {glm::min(a.min, b.min), glm::max(a.max, b.max)}; }

std::optional<PixelRect> quad_pixels(const Quad& quad, const glm::mat4& projection, const glm::uvec2 window) {
    PixelBox box(projection, window);
    for (const glm::vec3& corner : quad.corners) box.add(corner);
    return box.rect();
}

std::int64_t PixelRect::area() const {
    if (max.x <= min.x || max.y <= min.y) return 0;
    return std::int64_t{max.x - min.x} * std::int64_t{max.y - min.y};
}

glm::mat4 screen_projection(const glm::vec2 logical_size) {
    return glm::ortho(0.0f, logical_size.x, logical_size.y, 0.0f, -1.0f, 1.0f);
}

std::optional<std::vector<PixelRect>> damage(const DrawList& before, const DrawList& now) {
    if (before.view_projection != now.view_projection || before.logical_size != now.logical_size ||
        before.physical_size != now.physical_size || !(before.clear_color == now.clear_color)) {
        return std::nullopt;
    }
    const std::vector<Entry> old_entries = entries_of(before);
    const std::vector<Entry> new_entries = entries_of(now);
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> old_by_hash;
    old_by_hash.reserve(old_entries.size());
    for (std::size_t i = 0; i < old_entries.size(); ++i) old_by_hash[hash_of(old_entries[i])].push_back(i);

    std::vector<PixelRect> rects;
    const auto damaged = [&](const Entry& entry, const DrawList& list) {
        const std::optional<PixelRect> rect = footprint(entry, list);
        if (rect && rect->area() > 0) rects.push_back(*rect);
        return rect.has_value();
    };
    // An item found in both lists is matched with its first unmatched equal in the old one.
    std::vector<bool> matched(old_entries.size(), false);
    std::vector<std::size_t> kept;      // new positions of the matched items
    std::vector<std::size_t> kept_old;  // and the old ones
    for (std::size_t j = 0; j < new_entries.size(); ++j) {
        const auto bucket = old_by_hash.find(hash_of(new_entries[j]));
        if (bucket != old_by_hash.end()) {
            const auto found = std::ranges::find_if(
                bucket->second, [&](std::size_t i) { return !matched[i] && same(old_entries[i], new_entries[j]); });
            if (found != bucket->second.end()) {
                matched[*found] = true;
                kept.push_back(j);
                kept_old.push_back(*found);
                continue;
            }
        }
        if (!damaged(new_entries[j], now)) return std::nullopt;
    }
    // Matched items that changed places with others may now lie under what they lay over: of
    // those, the fewest are drawn again that leave the rest in their old order.
    const std::vector<bool> in_order = longest_rising(kept_old);
    for (std::size_t k = 0; k < kept.size(); ++k) {
        if (in_order[k]) continue;
        if (!damaged(new_entries[kept[k]], now)) return std::nullopt;
    }
    for (std::size_t i = 0; i < old_entries.size(); ++i) {
        if (!matched[i] && !damaged(old_entries[i], before)) return std::nullopt;
    }
    return joined(std::move(rects));
}

}  // namespace fw::gl
