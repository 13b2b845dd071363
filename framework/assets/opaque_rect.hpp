#pragma once

#include "framework/assets/image.hpp"

namespace fw {

// The largest rectangle of `image`'s texels whose alpha is all 255; empty when it has none or
// its texels are missing. The first found of the largest, scanning rows from the top.
TexelRect largest_opaque_rect(const Image& image);

}  // namespace fw
