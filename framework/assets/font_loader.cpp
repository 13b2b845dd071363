#include "framework/assets/font_loader.hpp"

#include <memory>
#include <string>
#include <utility>

#include "framework/assets/font_face.hpp"

namespace fw {

namespace {

// FreeType's own texts for its error codes. FT_Error_String gives none in builds without
// error strings, so the table comes from FreeType's error list, the way its manual shows.
const char* freetype_text(FT_Error error) {
#undef FTERRORS_H_
#define FT_ERRORDEF(e, v, s) \
    case v:                  \
        return s;
#define FT_ERROR_START_LIST switch (error) {
#define FT_ERROR_END_LIST }
#include FT_ERRORS_H
    return nullptr;
}

LoadError freetype_error(FT_Error error) {
    if (const char* text = freetype_text(error)) return LoadError{text};
    return LoadError{"FreeType error " + std::to_string(error)};
}

}  // namespace

LoadResult<Font> load_font(Bytes bytes) {
    auto face = std::make_shared<FontFace>();
    face->bytes = std::move(bytes);
    if (const FT_Error error = FT_Init_FreeType(&face->library)) return freetype_error(error);
    if (const FT_Error error = FT_New_Memory_Face(face->library, face->bytes.data(),
                                                  static_cast<FT_Long>(face->bytes.size()), 0, &face->face)) {
        return freetype_error(error);
    }
    return Font(std::move(face));
}

}  // namespace fw
