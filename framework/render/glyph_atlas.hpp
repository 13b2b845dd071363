#pragma once

#include <cstddef>
#include <cstdint>
#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/assets/assets.hpp"
#include "framework/assets/font.hpp"
#include "framework/assets/handle.hpp"

namespace fw {

// Where one rasterised glyph lies in its atlas, and how it sits on the pen, in pixels of
// the atlas's size (y down).
struct AtlasGlyph {
    std::size_t page = 0;   // which of the atlas's pages holds it
    glm::uvec2 origin{0};   // top-left texel in the page
    glm::uvec2 size{0};     // texels; zero for a glyph that draws nothing (a space)
    glm::ivec2 bearing{0};  // from the pen on the baseline to the bitmap's top-left, y down
    float advance = 0.0f;   // how far the pen moves on
};

// A page of glyph coverage, one byte a texel, `GlyphAtlas::page_size` texels wide and as
// many rows tall as its glyphs need so far: it grows downward, up to a square, as glyphs
// are added. Texture coordinates of its glyphs are fractions of the whole square. Rows that
// a renderer holds and no new glyph will touch are freed here (see `release_uploaded`).
struct GlyphPage {
    std::uint32_t rows = 0;
    std::uint32_t first_row = 0;           // the first row still held; those above are freed
    std::vector<std::uint8_t> coverage{};  // the rows from `first_row` on

    // The coverage of texel (x, y), on a row still held.
    std::uint8_t at(std::uint32_t x, std::uint32_t y) const;
};

// The glyphs of one font at one pixel size, rasterised on first use into pages of coverage,
// drawn as white whose alpha is the coverage. A glyph is rasterised once.
class GlyphAtlas {
public:
    // Side of every page in texels, when it is full.
    static constexpr std::uint32_t page_size = 1024;

    // An empty atlas for `font` at `pixel_size` pixels per em.
    GlyphAtlas(const Font& font, std::uint32_t pixel_size);

    // The glyph of `character`, rasterised now if it was not before. A character the font
    // lacks gives the font's missing glyph.
    const AtlasGlyph& glyph(char32_t character);

    // The pages so far; a full one is followed by a new page.
    const std::vector<GlyphPage>& pages() const { return pages_; }
    // Raised whenever glyphs are drawn into the page, so that its texture is uploaded again.
    std::uint64_t page_version(std::size_t page) const { return page_versions_[page]; }
    // Frees the rows of `page` that a renderer has just uploaded and that no new glyph will
    // touch: all but the open shelf of the last page, all of a full one.
    void release_uploaded(std::size_t page);

    // The font's ascent and descent at this size scaled so that together they span exactly
    // one em: the baseline lies `ascent` below the top of a line as tall as the size.
    float ascent() const { return ascent_; }

private:
    friend class GlyphAtlases;

    // Renders `character` and copies its coverage into a page.
    AtlasGlyph rasterise(char32_t character);
    // The page and top-left texel for a bitmap of `size`, on the open shelf, a new shelf
    // below it, or a new page.
    std::pair<std::size_t, glm::uvec2> allocate(glm::uvec2 size);

    Font font_;  // keeps the face alive while the atlas lives
    std::uint32_t pixel_size_;
    std::unordered_map<char32_t, AtlasGlyph> glyphs_;
    std::vector<GlyphPage> pages_;
    std::vector<std::uint64_t> page_versions_;
    glm::uvec2 shelf_pen_{0};  // where the next glyph goes on the last page's open shelf
    std::uint32_t shelf_height_ = 0;
    std::uint64_t rasterised_ = 0;  // glyphs this atlas has rendered
    float ascent_ = 0.0f;
};

// Identifies an atlas: a font and a pixel size.
struct AtlasKey {
    AssetId<Font> font{};
    std::uint32_t pixel_size = 0;

    friend auto operator<=>(const AtlasKey&, const AtlasKey&) = default;
};

// Resource: every glyph atlas, by font and pixel size.
class GlyphAtlases {
public:
    // The atlas of `font` at `pixel_size`, made empty on first use.
    GlyphAtlas& atlas(AssetId<Font> id, const Font& font, std::uint32_t pixel_size);
    // The atlas under `key`, or nullptr.
    const GlyphAtlas* find(const AtlasKey& key) const;
    // Every atlas, for uploading their pages.
    const std::map<AtlasKey, GlyphAtlas>& all() const { return atlases_; }
    // Every atlas, for uploading their pages and freeing what was uploaded.
    std::map<AtlasKey, GlyphAtlas>& all() { return atlases_; }

    // Drops the atlases of fonts that `fonts` no longer holds.
    void retain(const Assets<Font>& fonts);

    // How many glyphs have been rasterised in all, ever.
    std::uint64_t rasterised() const;

private:
    std::map<AtlasKey, GlyphAtlas> atlases_;
    std::uint64_t dropped_rasterised_ = 0;  // by atlases that `retain` dropped
};

}  // namespace fw
