#include "framework/render/text_layout.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

namespace fw {

namespace {

constexpr char32_t replacement_character = 0xFFFD;

// The code point that starts at `at`, moving `at` past it. An ill-formed sequence gives
// U+FFFD for its longest valid start and decoding resumes at the byte that broke it.
char32_t next_code_point(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at++);
    if (lead < 0x80) return lead;
    std::size_t continuations = 0;
    char32_t code = 0;
    // The second byte's range also rules out overlong forms, surrogates and values past U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuations = 1;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuations = 2;
        code = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuations = 3;
        code = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return replacement_character;
    }
    for (std::size_t i = 0; i < continuations; ++i) {
        if (at >= text.size() || byte(at) < low || byte(at) > high) return replacement_character;
        code = (code << 6) | (byte(at++) & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    return code;
}

// One character of the text with the glyph that it draws at its section's size.
struct Character {
    char32_t code = 0;
    std::size_t section = 0;
    const AtlasGlyph* glyph = nullptr;  // none for a line break
};

// A character that draws, at its pen position on its line, in physical pixels.
struct Placed {
    const Character* character = nullptr;
    float pen = 0.0f;
};

struct Line {
    std::vector<Placed> placed{};
    float width = 0.0f;  // physical pixels
};

// Breaks the characters into lines: at every "\n" and, up to `limit` physical pixels wide,
// before a word that would cross it (dropping the spaces at the break).
class LineBreaker {
public:
    explicit LineBreaker(float limit) : limit_(limit) {}

    void add(const std::vector<Character>& characters) {
        for (std::size_t at = 0; at < characters.size();) {
            const Character& character = characters[at];
            if (!open_) open_line();
            if (character.code == U'\n') {
                close_line();
                ++at;
            } else if (character.code == U' ') {
                pending_spaces_ += character.glyph->advance;
                ++at;
            } else {
                at = add_word(characters, at);
            }
        }
        if (open_) close_line();
    }

    std::vector<Line>& lines() { return lines_; }

private:
    // Places the word that starts at `first`; returns the index past it.
    std::size_t add_word(const std::vector<Character>& characters, std::size_t first) {
        std::size_t end = first;
        float width = 0.0f;
        for (; end < characters.size() && characters[end].code != U' ' && characters[end].code != U'\n'; ++end) {
            width += characters[end].glyph->advance;
        }
        if (line().width + pending_spaces_ + width > limit_) {
            // The spaces before the word sit at the break.
            pending_spaces_ = 0.0f;
            if (line().width > 0.0f) open_line();
        }
        line().width += pending_spaces_;
        pending_spaces_ = 0.0f;
        for (std::size_t at = first; at < end; ++at) {
            const float advance = characters[at].glyph->advance;
            // Only a word wider than the whole limit still crosses it here.
            if (line().width > 0.0f && line().width + advance > limit_) open_line();
            line().placed.push_back({&characters[at], line().width});
            line().width += advance;
        }
        return end;
    }

    void open_line() {
        lines_.emplace_back();
        open_ = true;
    }

    // Trailing spaces count towards the width as far as the limit.
    void close_line() {
        line().width = std::max(line().width, std::min(line().width + pending_spaces_, limit_));
        pending_spaces_ = 0.0f;
        open_ = false;
    }

    Line& line() { return lines_.back(); }

    float limit_;
    std::vector<Line> lines_{};
    bool open_ = false;
    float pending_spaces_ = 0.0f;  // the run of spaces since the last word
};

// The pixel size that glyphs of `font_size` are rasterised at: at least 1, and none for a size
// that draws nothing: zero, negative, not a number, or larger than an atlas page can hold.
std::optional<std::uint32_t> pixel_size(float font_size, float scale_factor) {
    const float pixels = std::round(font_size * scale_factor);
    // Written so that NaN fails both tests.
    if (!(font_size > 0.0f) || !(pixels <= static_cast<float>(GlyphAtlas::page_size))) return std::nullopt;
    return static_cast<std::uint32_t>(std::max(1.0f, pixels));
}

}  // namespace

TextLayout layout_text(const Text& text, const Assets<Font>& fonts, GlyphAtlases& atlases, float scale_factor) {
    std::vector<AtlasKey> keys;
    std::vector<GlyphAtlas*> section_atlases;  // none for a section that draws nothing
    float line_height = 0.0f;
    GlyphAtlas* tallest = nullptr;
    for (const TextSection& section : text.sections) {
        const Font* font = fonts.get(section.font);
        if (!font) return {};
        const std::optional<std::uint32_t> pixels = pixel_size(section.font_size, scale_factor);
        keys.push_back(AtlasKey{section.font.id(), pixels.value_or(0)});
        section_atlases.push_back(pixels ? &atlases.atlas(section.font.id(), *font, *pixels) : nullptr);
        if (pixels && (!tallest || section.font_size > line_height)) {
            line_height = section.font_size;
            tallest = section_atlases.back();
        }
    }
    if (!tallest) return {};

    std::vector<Character> characters;
    for (std::size_t section = 0; section < text.sections.size(); ++section) {
        if (!section_atlases[section]) continue;
        const std::string_view value = text.sections[section].value;
        for (std::size_t at = 0; at < value.size();) {
            const char32_t code = next_code_point(value, at);
            characters.push_back({code, section, code == U'\n' ? nullptr : &section_atlases[section]->glyph(code)});
        }
    }

    const std::optional<glm::vec2>& bounds = text.bounds;
    LineBreaker breaker(bounds ? bounds->x * scale_factor : std::numeric_limits<float>::infinity());
    breaker.add(characters);
    std::vector<Line>& lines = breaker.lines();
    if (bounds) {
        std::size_t fitting = 0;
        while (fitting < lines.size() && static_cast<float>(fitting + 1) * line_height <= bounds->y) ++fitting;
        lines.resize(fitting);
    }

    TextLayout layout;
    layout.lines = lines.size();
    float block_width = 0.0f;
    for (const Line& line : lines) block_width = std::max(block_width, line.width);
    layout.size = {block_width / scale_factor, static_cast<float>(lines.size()) * line_height};

    const float page_size = static_cast<float>(GlyphAtlas::page_size);
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const Line& line = lines[index];
        const float top = static_cast<float>(index) * line_height * scale_factor;
        const float baseline = std::round(top + tallest->ascent());
        const float indent =
            text.alignment == TextAlignment::Center ? std::round((block_width - line.width) * 0.5f) : 0.0f;
        for (const Placed& placed : line.placed) {
            const AtlasGlyph& glyph = *placed.character->glyph;
            if (glyph.size.x == 0 || glyph.size.y == 0) continue;
            const glm::vec2 corner{indent + std::round(placed.pen) + static_cast<float>(glyph.bearing.x),
                                   baseline + static_cast<float>(glyph.bearing.y)};
            const glm::vec2 size{glyph.size};
            layout.glyphs.push_back(PositionedGlyph{
                .min = corner / scale_factor,
                .max = (corner + size) / scale_factor,
                .atlas = keys[placed.character->section],
                .page = glyph.page,
                .uv_min = glm::vec2{glyph.origin} / page_size,
                .uv_max = (glm::vec2{glyph.origin} + size) / page_size,
                .section = placed.character->section,
            });
        }
    }
    return layout;
}

}  // namespace fw
