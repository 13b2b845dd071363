/*
 * Answers questions about a loaded font by asking FreeType about the face that every copy shares.
 */
#include "framework/assets/font.hpp"

#include "framework/assets/font_face.hpp"

namespace fw {

std::string Font::family_name() const { return face_->face->family_name ? face_->face->family_name : ""; }

bool Font::has_glyph(char32_t character) const { return FT_Get_Char_Index(face_->face, character) != 0; }

}  // namespace fw
