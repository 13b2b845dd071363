/*
 * Keeps every palette as one row of a single RGBA texture. `add` takes a row from the free list it
 * shares with every `PaletteRow`, growing the texture first when the list is empty. Dropping the
 * returned row puts its number back on that list. `grow` copies the old rows into a taller texture
 * on the GPU and lists the new rows as free.
 */
#include "framework/backends/gl/palettes.hpp"

#include <algorithm>
#include <utility>

namespace fw::gl {

std::shared_ptr<const PaletteRow> PaletteTable::add(const std::span<const Rgba8> colours) {
    // The first growth makes 8 rows, and each one after that doubles the height: 8, 16, 32.
    if (free_rows_->empty()) grow(std::max<std::uint32_t>(8, rows_ * 2));
    const std::uint32_t row = free_rows_->back();
    free_rows_->pop_back();
    glBindTexture(GL_TEXTURE_2D, texture_.name());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // A palette longer than `width` is cut to its first 256 colours. A shorter one leaves the rest
    // of its row as it was.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, static_cast<GLint>(row),
                    static_cast<GLsizei>(std::min<std::size_t>(colours.size(), width)), 1, GL_RGBA, GL_UNSIGNED_BYTE,
                    colours.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return std::make_shared<const PaletteRow>(free_rows_, row, std::vector<Rgba8>(colours.begin(), colours.end()));
}

void PaletteTable::grow(const std::uint32_t rows) {
    GlObject grown = GlObject::make(GlKind::Texture);
    glBindTexture(GL_TEXTURE_2D, grown.name());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, static_cast<GLsizei>(rows), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Read texel by texel, never filtered: one level, sampled as it is.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (rows_ > 0) {
        glCopyImageSubData(texture_.name(), GL_TEXTURE_2D, 0, 0, 0, 0, grown.name(), GL_TEXTURE_2D, 0, 0, 0, 0, width,
                           static_cast<GLsizei>(rows_), 1);
    }
    // Taken from the top, so that a small table stays in use.
    for (std::uint32_t row = rows; row > rows_; --row) free_rows_->push_back(row - 1);
    texture_ = std::move(grown);
    rows_ = rows;
}

}  // namespace fw::gl
