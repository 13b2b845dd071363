#include "src/menu/menu_row.hpp"

#include <cmath>

namespace menu {

std::optional<std::size_t> menu_row_at(const float line_height, const float y, const std::size_t lines) {
    const float v = static_cast<float>(lines) * 0.5f - y / line_height;
    // The sign, not a comparison, so that a negative zero is above the block too.
    if (std::signbit(v)) return std::nullopt;
    // Rounded down, v is below `lines` exactly when v is; huge values and NaN give no line.
    if (!(v < static_cast<float>(lines))) return std::nullopt;
    return static_cast<std::size_t>(v);
}

}  // namespace menu
