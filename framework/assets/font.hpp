#pragma once

#include <memory>
#include <string>
#include <utility>

namespace fw {

struct FontFace;

// Asset: a loaded font file. Copies share one face, which keeps the file's bytes alive.
class Font {
public:
    // A font of the loaded `face`.
    explicit Font(std::shared_ptr<const FontFace> face) : face_(std::move(face)) {}

    // The family name that the file gives, or "" if it gives none.
    std::string family_name() const;
    // Whether the font draws `character` itself rather than falling back on its missing glyph.
    bool has_glyph(char32_t character) const;
    // The FreeType face, for rasterising on the main thread.
    const FontFace& face() const { return *face_; }

private:
    std::shared_ptr<const FontFace> face_;
};

}  // namespace fw
