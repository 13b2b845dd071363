#include "framework/render/draw_list.hpp"

#include <algorithm>

namespace fw {

void DrawList::sort() {
    std::stable_sort(world.begin(), world.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.depth != b.depth) return a.depth < b.depth;
        return a.layer < b.layer;
    });
}

}  // namespace fw
