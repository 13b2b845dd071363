/*
 * Rasterises glyphs with FreeType on first request and caches them by character, packing their
 * coverage onto shelves of fixed-width pages. `glyph` calls `rasterise`, which renders the bitmap,
 * asks `allocate` for a spot on the last page's open shelf (starting a shelf, growing the page's
 * rows or opening a page as needed), copies the bitmap in and raises that page's version.
 * `release_uploaded` then frees the rows no later glyph can touch. `GlyphAtlases` keeps one atlas
 * per font and size, drops those whose font is gone, and keeps the rasterised count cumulative.
 */
#include "framework/render/glyph_atlas.hpp"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>

#include "framework/assets/font_face.hpp"
#include "framework/ecs/fail.hpp"

namespace fw {

namespace {

// The rows a page grows to when it must hold `rows`: twice as many as it had, at least
// `first_rows`, so that it grows a few times only.
constexpr std::uint32_t first_rows = 32;
// Example: had 0 and rows 70 gives 32, then 64, then 128; had 128 and rows 130 gives 256; the
// result never exceeds `page_size`.
std::uint32_t grown_rows(std::uint32_t had, std::uint32_t rows) {
    std::uint32_t grown = std::max(had, first_rows);
    while (grown < rows) grown *= 2;
    return std::min(grown, GlyphAtlas::page_size);
}

std::string code_point_name(char32_t character) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(character));
    return name;
}

}  // namespace

GlyphAtlas::GlyphAtlas(const Font& font, std::uint32_t pixel_size) : font_(font), pixel_size_(pixel_size) {
    if (pixel_size == 0) fail("a glyph atlas needs a pixel size of at least 1");
    const FT_Face face = font_.face().face;
    // Descenders are negative in the font's units.
    const float span = static_cast<float>(face->ascender) - static_cast<float>(face->descender);
    // Example: ascender 800 and descender -200 span 1000, so at 20 pixels the ascent is 16; a span
    // of zero or less falls back to the whole pixel size.
    ascent_ = span > 0.0f ? static_cast<float>(pixel_size) * static_cast<float>(face->ascender) / span
                          : static_cast<float>(pixel_size);
}

const AtlasGlyph& GlyphAtlas::glyph(char32_t character) {
    if (const auto known = glyphs_.find(character); known != glyphs_.end()) return known->second;
    // A glyph that failed to render is cached as an empty `AtlasGlyph` too, so it is not tried
    // again.
    return glyphs_.emplace(character, rasterise(character)).first->second;
}

AtlasGlyph GlyphAtlas::rasterise(char32_t character) {
    const FT_Face face = font_.face().face;
    // Atlases of other sizes share the face, so its size is set for every glyph.
    if (FT_Set_Pixel_Sizes(face, 0, pixel_size_) != 0 ||
        FT_Load_Char(face, character, FT_LOAD_RENDER | FT_LOAD_NO_BITMAP) != 0) {
        std::cerr << "cannot rasterise " << code_point_name(character) << " of " << font_.family_name() << " at "
                  << pixel_size_ << " pixels\n";
        return AtlasGlyph{};
    }
    ++rasterised_;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    AtlasGlyph glyph;
    // FreeType gives the advance in 26.6 fixed point, so dividing by 64 yields pixels.
    glyph.advance = static_cast<float>(slot->advance.x) / 64.0f;
    // `bitmap_top` counts up from the baseline; it is negated because the atlas's y runs down.
    glyph.bearing = {slot->bitmap_left, -slot->bitmap_top};
    const glm::uvec2 size{bitmap.width, bitmap.rows};
    // A blank glyph such as a space takes no room in any page and keeps page 0 and origin zero.
    if (size.x == 0 || size.y == 0) return glyph;
    if (size.x > page_size || size.y > page_size) {
        std::cerr << "the glyph " << code_point_name(character) << " of " << font_.family_name() << " at "
                  << pixel_size_ << " pixels is larger than an atlas page; it is left out\n";
        return glyph;
    }
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) fail("FreeType rendered a glyph that is not 8-bit coverage");

    const auto [page, origin] = allocate(size);
    glyph.page = page;
    glyph.origin = origin;
    glyph.size = size;
    std::vector<std::uint8_t>& texels = pages_[page].coverage;
    // Rows are `pitch` bytes apart, which may be more than `width`.
    const std::size_t stride = bitmap.pitch < 0 ? static_cast<std::size_t>(-bitmap.pitch) : bitmap.pitch;
    for (std::uint32_t row = 0; row < size.y; ++row) {
        // A negative pitch stores the rows from the bottom up.
        const std::uint32_t stored = bitmap.pitch < 0 ? size.y - 1 - row : row;
        const unsigned char* coverage = bitmap.buffer + stored * stride;
        std::copy_n(coverage, size.x,
                    texels.begin() + static_cast<std::ptrdiff_t>(
                                         std::size_t{origin.y - pages_[page].first_row + row} * page_size + origin.x));
    }
    ++page_versions_[page];
    return glyph;
}

std::uint8_t GlyphPage::at(const std::uint32_t x, const std::uint32_t y) const {
    return coverage[std::size_t{y - first_row} * GlyphAtlas::page_size + x];
}

void GlyphAtlas::release_uploaded(const std::size_t page) {
    GlyphPage& glyphs = pages_[page];
    // New glyphs go only on the last page's open shelf: every row above it is final.
    const std::uint32_t final_rows = page + 1 == pages_.size() ? shelf_pen_.y : glyphs.rows;
    // Nothing new has become final since the last release, so nothing is freed.
    if (final_rows <= glyphs.first_row) return;
    const auto kept =
        glyphs.coverage.begin() + static_cast<std::ptrdiff_t>(std::size_t{final_rows - glyphs.first_row} * page_size);
    glyphs.coverage = std::vector<std::uint8_t>(kept, glyphs.coverage.end());
    glyphs.first_row = final_rows;
}

std::pair<std::size_t, glm::uvec2> GlyphAtlas::allocate(glm::uvec2 size) {
    // A glyph too wide for what remains of the shelf moves down to a new shelf.
    if (!pages_.empty() && shelf_pen_.x + size.x > page_size) {
        // The next shelf starts below the tallest glyph of this one and its border.
        shelf_pen_ = {0, shelf_pen_.y + shelf_height_ + 1};
        shelf_height_ = 0;
    }
    // When the shelf cannot hold the glyph's height, a fresh page is started with its shelf at the
    // top.
    if (pages_.empty() || shelf_pen_.y + size.y > page_size) {
        pages_.emplace_back();
        page_versions_.push_back(0);
        shelf_pen_ = glm::uvec2{0};
        shelf_height_ = 0;
    }
    GlyphPage& page = pages_.back();
    if (shelf_pen_.y + size.y > page.rows) {
        page.rows = grown_rows(page.rows, shelf_pen_.y + size.y);
        // Only the rows from `first_row` on are stored, so the buffer is sized to that count; new
        // texels start transparent.
        page.coverage.resize(std::size_t{page_size} * (page.rows - page.first_row), 0);
    }
    const glm::uvec2 origin = shelf_pen_;
    // The gap of one texel keeps neighbouring glyphs from bleeding into each other when sampled.
    shelf_pen_.x += size.x + 1;
    shelf_height_ = std::max(shelf_height_, size.y);
    return {pages_.size() - 1, origin};
}

GlyphAtlas& GlyphAtlases::atlas(AssetId<Font> id, const Font& font, std::uint32_t pixel_size) {
    // An atlas already under this key is returned as it is; `font` is used only when one is made.
    return atlases_.try_emplace(AtlasKey{id, pixel_size}, font, pixel_size).first->second;
}

const GlyphAtlas* GlyphAtlases::find(const AtlasKey& key) const {
    const auto found = atlases_.find(key);
    return found == atlases_.end() ? nullptr : &found->second;
}

void GlyphAtlases::retain(const Assets<Font>& fonts) {
    std::erase_if(atlases_, [&](const auto& entry) {
        if (fonts.contains(entry.first.font)) return false;
        // The dropped atlas's count is kept so that `rasterised` still includes it.
        dropped_rasterised_ += entry.second.rasterised_;
        return true;
    });
}

std::uint64_t GlyphAtlases::rasterised() const {
    std::uint64_t total = dropped_rasterised_;
    for (const auto& [key, atlas] : atlases_) total += atlas.rasterised_;
    return total;
}

}  // namespace fw
