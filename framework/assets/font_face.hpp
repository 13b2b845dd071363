#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include "framework/assets/load_result.hpp"

namespace fw {

// One FreeType face with a library of its own, so that faces on different threads share
// no FreeType state; FreeType reads the file's bytes for as long as the face lives.
struct FontFace {
    FontFace() = default;
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;
    ~FontFace() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }

    Bytes bytes;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};

}  // namespace fw
