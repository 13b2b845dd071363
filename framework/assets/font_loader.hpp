#pragma once

#include "framework/assets/font.hpp"
#include "framework/assets/load_result.hpp"

namespace fw {

// Opens a font file (OpenType, TrueType and the other formats FreeType reads).
LoadResult<Font> load_font(Bytes bytes);

}  // namespace fw
