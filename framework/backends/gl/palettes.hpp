#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "framework/assets/image.hpp"
#include "framework/backends/gl/gl_object.hpp"

namespace fw::gl {

// A row of the palette table with the colours it holds, given back to the table's free rows
// when dropped.
class PaletteRow {
public:
    // Row `row`, holding `colours`, to go back to `free_rows`.
    PaletteRow(std::shared_ptr<std::vector<std::uint32_t>> free_rows, std::uint32_t row, std::vector<Rgba8> colours)
        : free_rows_(std::move(free_rows)), row_(row), colours_(std::move(colours)) {}
    PaletteRow(const PaletteRow&) = delete;
    PaletteRow& operator=(const PaletteRow&) = delete;
    ~PaletteRow() { free_rows_->push_back(row_); }

    // Its row of the table's texture.
    std::uint32_t row() const { return row_; }
    // The colours it holds.
    const std::vector<Rgba8>& colours() const { return colours_; }

private:
    std::shared_ptr<std::vector<std::uint32_t>> free_rows_;
    std::uint32_t row_;
    std::vector<Rgba8> colours_;
};

// The palettes of the pictures held as indices: one RGBA texture, `width` colours a row and a
// row a picture. A row is free again once the last texture colouring by it is gone.
class PaletteTable {
public:
    // Colours a row holds: as many as a byte names.
    static constexpr std::uint32_t width = 256;

    // Writes `colours` (at most `width`) into a free row, making the table taller when none is.
    std::shared_ptr<const PaletteRow> add(std::span<const Rgba8> colours);
    // The texture's GL name; 0 before the first palette.
    GLuint texture() const { return texture_.name(); }
    // Rows the texture has.
    std::uint32_t rows() const { return rows_; }

private:
    // Makes the texture `rows` rows tall, keeping the rows it had.
    void grow(std::uint32_t rows);

    GlObject texture_{};
    std::uint32_t rows_ = 0;
    std::shared_ptr<std::vector<std::uint32_t>> free_rows_ = std::make_shared<std::vector<std::uint32_t>>();
};

}  // namespace fw::gl
