#pragma once

#include <cstddef>
#include <optional>

namespace menu {

// The line under the cursor's world height `y` in a block of `lines` lines, each
// `line_height` tall, centred on y = 0: line 0 at the top, which owns the block's top edge.
std::optional<std::size_t> menu_row_at(float line_height, float y, std::size_t lines);

}  // namespace menu
