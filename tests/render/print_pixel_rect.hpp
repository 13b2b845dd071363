#pragma once

#include <ostream>

#include "framework/backends/gl/damage.hpp"

namespace fw::gl {

// How GoogleTest shows a rectangle of pixels.
inline void PrintTo(const PixelRect& r, std::ostream* out) {
    *out << "(" << r.min.x << ", " << r.min.y << ")-(" << r.max.x << ", " << r.max.y << ")";
}

}  // namespace fw::gl
