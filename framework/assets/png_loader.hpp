#pragma once

#include "framework/assets/image.hpp"
#include "framework/assets/load_result.hpp"

namespace fw {

// Decodes a PNG file of any colour type and depth into 8-bit RGBA.
LoadResult<Image> load_png(Bytes bytes);

}  // namespace fw
