#include "framework/render/draw_list.hpp"

#include <algorithm>
#include <bit>
#include <utility>

namespace fw {

DrawKey DrawKey::of(const float depth, const DrawLayer layer, const std::uint32_t index) {
    // Adding zero turns -0 into +0, so the two depths tie. Flipping the bits of negative
    // floats and the sign of the others orders them as unsigned numbers, NaNs after the rest.
    const auto bits = std::bit_cast<std::uint32_t>(depth + 0.0f);
    const std::uint32_t ordered = bits & 0x8000'0000u ? ~bits : bits | 0x8000'0000u;
    return {std::uint64_t{ordered} << 32 | std::uint64_t{layer == DrawLayer::Text} << 31 | index};
}

void DrawList::push(const float depth, const DrawLayer layer, DrawItem item) {
    order.push_back(DrawKey::of(depth, layer, static_cast<std::uint32_t>(world.size())));
    world.push_back(std::move(item));
}

void DrawList::sort() { std::sort(order.begin(), order.end()); }

void DrawList::clear_items() {
    world.clear();
    order.clear();
    screen.clear();
}

}  // namespace fw
