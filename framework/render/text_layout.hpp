#pragma once

#include <cstddef>
#include <glm/vec2.hpp>
#include <vector>

#include "framework/assets/assets.hpp"
#include "framework/assets/font.hpp"
#include "framework/render/glyph_atlas.hpp"
#include "framework/render/text.hpp"

namespace fw {

// One glyph of a laid-out block: a quad in logical pixels from the block's top-left
// corner (x right, y down) and the part of an atlas page it shows.
struct PositionedGlyph {
    glm::vec2 min{0.0f};  // top-left corner
    glm::vec2 max{0.0f};  // bottom-right corner
    AtlasKey atlas{};
    std::size_t page = 0;
    glm::vec2 uv_min{0.0f};  // texture coordinates in the page, 0 to 1, v down
    glm::vec2 uv_max{0.0f};
    std::size_t section = 0;  // the section it comes from, for its colour
};

// A block of text laid out: its glyphs and its size in logical pixels.
struct TextLayout {
    std::vector<PositionedGlyph> glyphs{};
    glm::vec2 size{0.0f};  // the widest line by the number of lines times the line height
    std::size_t lines = 0;
};

// Lays `text` out for a window of `scale_factor` physical pixels per logical pixel;
// glyphs are rasterised at the physical size and placed on whole physical pixels.
// An empty layout while any of the text's fonts has not loaded. A section whose size cannot
// be drawn (zero, negative, not a number, or more physical pixels than an atlas page) is left
// out, as if its text were empty.
TextLayout layout_text(const Text& text, const Assets<Font>& fonts, GlyphAtlases& atlases, float scale_factor);

}  // namespace fw
