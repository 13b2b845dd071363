/*
 * Checks text layout and glyph atlases against a real monospaced font loaded from the assets
 * folder. Because every character cell has one width, rows_of can turn a layout back into rows of
 * characters to compare with strings, and widths are counted in cells. Tests cover line breaks and
 * line height, section order, wrapping and cutting at bounds, centring, reuse of rasterised
 * glyphs, scaling for the window, how coverage lands in atlas pages and spills into new ones,
 * fonts not yet loaded, sizes that cannot be drawn, dropping atlases of freed fonts, and UTF-8
 * decoding.
 */
#include "framework/render/text_layout.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "framework/app/app.hpp"
#include "framework/assets/asset_plugin.hpp"
#include "framework/assets/asset_server.hpp"
#include "framework/assets/assets.hpp"
#include "framework/assets/font.hpp"
#include "framework/render/glyph_atlas.hpp"
#include "framework/render/text.hpp"

namespace fw {

namespace {

// Lays texts out in the game's font, loaded from the assets folder next to the program.
class TextLayoutTest : public ::testing::Test {
protected:
    // The load runs in the background: wait_idle blocks until it is done, and the update that
    // follows is what SetUp relies on to find the font in Assets<Font>.
    TextLayoutTest() {
        app.add_plugins(AssetPlugin());
        const AssetServer& server = *app.world().resource<AssetServer>();
        font = server.load<Font>("GeistMono-Regular.otf");
        server.wait_idle();
        app.update(std::chrono::milliseconds(16));
    }

    // Stops the test, naming the asset root, if the font is not there, instead of failing later on
    // a null font.
    void SetUp() override { ASSERT_NE(fonts().get(font), nullptr) << "expected the font in " << default_assets_root(); }

    Assets<Font>& fonts() { return *app.world().resource<Assets<Font>>(); }

    TextSection section(std::string value, float size = 20.0f) { return TextSection{std::move(value), font, size}; }

    // A text of one section per value, all of `size`.
    Text text(const std::vector<std::string>& values, float size = 20.0f, TextAlignment alignment = TextAlignment::Left,
              std::optional<glm::vec2> bounds = {}) {
        // Sections are appended in order; their positions become the section indices of the
        // glyphs.
        Text result{{}, alignment, bounds};
        for (const std::string& value : values) result.sections.push_back(section(value, size));
        return result;
    }

    TextLayout layout(const Text& text, float scale_factor = 1.0f) {
        // The fixture owns atlases, so glyphs rasterised by one layout are reused by later layouts
        // in the same test.
        return layout_text(text, fonts(), atlases, scale_factor);
    }

    // One atlas per font and pixel size, looked up or made on demand.
    GlyphAtlas& atlas(std::uint32_t pixel_size) { return atlases.atlas(font.id(), *fonts().get(font), pixel_size); }

    // The width of one character cell at `size`: the font is monospaced.
    float column(std::uint32_t size) { return atlas(size).glyph(U'x').advance; }

    App app;
    Handle<Font> font;
    GlyphAtlases atlases;
};

// The glyphs of `layout` put back into rows of character cells, the drawn characters of
// `characters` in order; trailing cells left blank are cut.
std::vector<std::string> rows_of(const TextLayout& layout, const std::string& characters, float column,
                                 float line_height) {
    // Spaces and line breaks give no glyph, so the i-th glyph belongs to the i-th other character.
    std::string drawn;
    for (const char c : characters) {
        if (c != ' ' && c != '\n') drawn += c;
    }
    // One row per laid-out line, so a glyph whose centre falls below the last line is caught
    // rather than widening the result.
    std::vector<std::string> rows(layout.lines);
    for (std::size_t i = 0; i < layout.glyphs.size() && i < drawn.size(); ++i) {
        // The centre keeps a glyph whose box pokes past its line or cell in the right place: with
        // 12-pixel cells, a centre at x = 30 falls in cell 2.
        const glm::vec2 centre = (layout.glyphs[i].min + layout.glyphs[i].max) * 0.5f;
        const auto row = static_cast<std::size_t>(std::floor(centre.y / line_height));
        const auto cell = static_cast<std::size_t>(std::floor(centre.x / column));
        // A one-string result no case expects, so the comparison fails with a readable reason.
        if (row >= rows.size()) return {"glyph below the last line"};
        // Skipped cells stay spaces, which is how a space in the text shows up between two glyphs.
        if (rows[row].size() <= cell) rows[row].resize(cell + 1, ' ');
        rows[row][cell] = drawn[i];
    }
    return rows;
}

TEST_F(TextLayoutTest, LinesEndAtLineBreaksAndAFinalBreakAddsNone) {
    struct Case {
        const char* name;
        std::vector<std::string> sections;
        std::size_t lines;
        float columns;  // of the widest line
    };
    // A break alone makes one empty line, but a final break after text adds none; in "score" the
    // widest line is " to continue", 12 cells with its leading space.
    const std::vector<Case> cases = {
        {"empty", {""}, 0, 0},
        {"one line", {"ab"}, 1, 2},
        {"final break", {"ab\n"}, 1, 2},
        {"a break alone", {"\n"}, 1, 0},
        {"empty line inside", {"a\n\nbcd"}, 3, 3},
        {"empty line before the final break", {"a\n\n"}, 2, 1},
        {"leading and trailing spaces count", {" ab  \nc"}, 2, 5},
        {"menu", {"Continue\n", "New Game\n", "Controls\n", "Save and Quit\n"}, 4, 13},
        {"score", {"accuracy\n84%\n", "press space\n to continue"}, 4, 12},
    };
    const float cell = column(50);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextLayout laid = layout(text(c.sections, 50.0f));
        EXPECT_EQ(laid.lines, c.lines);
        // Each line is exactly the font size tall: four lines at 50 give a height of 200.
        EXPECT_EQ(laid.size, glm::vec2(c.columns * cell, static_cast<float>(c.lines) * 50.0f));
    }
}

TEST_F(TextLayoutTest, EveryLineIsAsTallAsTheLargestFontSizeOnOneBaseline) {
    // The same glyph one line lower sits exactly one font size lower.
    const TextLayout twice = layout(text({"A\nA"}, 50.0f));
    ASSERT_EQ(twice.glyphs.size(), 2u);
    // y grows downward, so the glyph on the second line sits 50 further down.
    EXPECT_EQ(twice.glyphs[1].min, twice.glyphs[0].min + glm::vec2(0.0f, 50.0f));
    EXPECT_EQ(twice.glyphs[1].max, twice.glyphs[0].max + glm::vec2(0.0f, 50.0f));

    // A capital stands on the baseline, the ascent below the line's top; a descender stays
    // inside the line.
    const TextLayout standing = layout(text({"Hg\nH"}, 50.0f));
    ASSERT_EQ(standing.glyphs.size(), 3u);
    // Ascent comes from the 50-pixel atlas and must lie between half and all of the line height.
    const float ascent = atlas(50).ascent();
    EXPECT_GT(ascent, 25.0f);
    EXPECT_LT(ascent, 50.0f);
    // max.y is a glyph's bottom edge, so a capital's bottom sits on the baseline, ascent below the
    // line's top.
    EXPECT_NEAR(standing.glyphs[0].max.y, ascent, 1.0f);
    EXPECT_GE(standing.glyphs[0].min.y, 0.0f);
    // The descender of g ends no lower than the line's bottom at 50.
    EXPECT_LE(standing.glyphs[1].max.y, 50.0f);
    EXPECT_NEAR(standing.glyphs[2].max.y, 50.0f + ascent, 1.0f);

    // A smaller section shares the baseline of the largest one and the lines its height.
    const TextLayout mixed = layout(Text{{section("H", 20.0f), section("H\nH", 50.0f)}});
    ASSERT_EQ(mixed.glyphs.size(), 3u);
    EXPECT_NEAR(mixed.glyphs[0].max.y, ascent, 1.0f);
    // The 20-pixel H stands on the same baseline as the 50-pixel one, so their bottom edges match
    // although its atlas is smaller.
    EXPECT_EQ(mixed.glyphs[0].max.y, mixed.glyphs[1].max.y);
    EXPECT_EQ(mixed.glyphs[2].max.y, mixed.glyphs[1].max.y + 50.0f);
    EXPECT_EQ(mixed.lines, 2u);
    EXPECT_EQ(mixed.size.y, 100.0f);
    // Each glyph refers to the atlas of its own section's size.
    EXPECT_EQ(mixed.glyphs[0].atlas.pixel_size, 20u);
    EXPECT_EQ(mixed.glyphs[1].atlas.pixel_size, 50u);
}

TEST_F(TextLayoutTest, SectionsFlowOnAndKeepTheirIndices) {
    // Four glyphs from five characters: the space in "c d" gives none.
    const TextLayout laid = layout(text({"Ab", "c d"}));
    ASSERT_EQ(laid.glyphs.size(), 4u);
    const std::vector<std::size_t> sections = {0, 0, 1, 1};
    for (std::size_t i = 0; i < sections.size(); ++i) EXPECT_EQ(laid.glyphs[i].section, sections[i]) << i;
    // The second section goes on where the first stopped, the space a cell of its own.
    EXPECT_EQ(rows_of(laid, "Abcd", column(20), 20.0f), std::vector<std::string>{"Abc d"});
    // Width counts the space's cell: A, b, c, space and d make five.
    EXPECT_EQ(laid.size.x, 5 * column(20));
}

TEST_F(TextLayoutTest, BoundsWrapAtWordsAndCutLinesBelowThem) {
    struct Case {
        const char* name;
        std::vector<std::string> sections;
        float columns;  // bounds' width in character cells
        float lines;    // bounds' height in lines
        std::vector<std::string> rows;
        float width;  // of the block, in cells
    };
    // "aaa bbb" is exactly 7 cells and stays on one line; at 6 cells it breaks, the space at the
    // break is dropped and the widest row is 3. A word wider than the bounds is cut between
    // characters at the edge, and bounds 2.5 lines high keep the 2 whole lines that fit.
    const std::vector<Case> cases = {
        {"a word that just fits stays", {"aaa bbb ccc"}, 7, 10, {"aaa bbb", "ccc"}, 7},
        {"spaces at a break are dropped", {"aaa bbb ccc"}, 6, 10, {"aaa", "bbb", "ccc"}, 3},
        {"a run of spaces at a break", {"aa    bb"}, 4, 10, {"aa", "bb"}, 2},
        {"a word wider than the bounds", {"abcdefghij"}, 4, 10, {"abcd", "efgh", "ij"}, 4},
        {"a long word starts a line first", {"ab abcdefg"}, 4, 10, {"ab", "abcd", "efg"}, 4},
        {"line breaks still break", {"aa bb\ncc dd"}, 5, 10, {"aa bb", "cc dd"}, 5},
        {"line breaks and wrapping", {"aa bb\ncc dd"}, 4, 10, {"aa", "bb", "cc", "dd"}, 2},
        {"a word across sections", {"ab", "cd ef"}, 4, 10, {"abcd", "ef"}, 4},
        {"leading spaces of a line stay", {"  ab\ncd"}, 10, 10, {"  ab", "cd"}, 4},
        {"lines below the bounds are left out", {"a b c d"}, 1, 2.5f, {"a", "b"}, 1},
        {"no line fits", {"abc"}, 10, 0.5f, {}, 0},
    };
    const float cell = column(20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Bounds are whole cells wide and, at 20 pixels, 20 pixels per line high.
        const glm::vec2 bounds{c.columns * cell, c.lines * 20.0f};
        const TextLayout laid = layout(text(c.sections, 20.0f, TextAlignment::Left, bounds));
        std::string all;
        for (const std::string& value : c.sections) all += value;
        // all is the text the glyphs came from, across section boundaries, so rows_of can pair
        // each glyph with its character.
        EXPECT_EQ(rows_of(laid, all, cell, 20.0f), c.rows);
        EXPECT_EQ(laid.lines, c.rows.size());
        EXPECT_EQ(laid.size, glm::vec2(c.width * cell, static_cast<float>(c.rows.size()) * 20.0f));
        // No glyph crosses the right edge of the bounds.
        for (const PositionedGlyph& glyph : laid.glyphs) EXPECT_LE(glyph.max.x, bounds.x);
    }
}

TEST_F(TextLayoutTest, ADialogueLineWrapsInsideItsBox) {
    const std::string line =
        "Grandpa's old radio still hums when the lights go out, but the tubes need new solder "
        "before the carollers come round tonight.";
    const glm::vec2 bounds{480.0f, 250.0f};
    const TextLayout laid = layout(text({line}, 20.0f, TextAlignment::Left, bounds));
    const std::vector<std::string> rows = rows_of(laid, line, column(20), 20.0f);
    ASSERT_GE(rows.size(), 3u);
    // Joined again at single spaces, the rows give the whole line back: it broke only at spaces.
    std::string joined;
    // Rows are joined with exactly one space; since the line has only single spaces, this matches
    // only if every break replaced one space and no word was split.
    for (const std::string& row : rows) joined += (joined.empty() ? "" : " ") + row;
    EXPECT_EQ(joined, line);
    // The block's width and every glyph must stay inside the 480 by 250 box.
    EXPECT_LE(laid.size.x, bounds.x);
    for (const PositionedGlyph& glyph : laid.glyphs) {
        EXPECT_GE(glyph.min.x, 0.0f);
        EXPECT_LE(glyph.max.x, bounds.x);
        EXPECT_LE(glyph.max.y, bounds.y);
    }
}

TEST_F(TextLayoutTest, CentredLinesSitInTheMiddleOfTheWidestLine) {
    const float cell = column(20);
    // Three lines, "x", "xxx" and "xx", give glyph 0, glyphs 1 to 3, and glyphs 4 and 5 in that
    // order.
    const TextLayout centred = layout(text({"x\nxxx\n", "xx"}, 20.0f, TextAlignment::Center));
    ASSERT_EQ(centred.glyphs.size(), 6u);
    EXPECT_EQ(centred.size.x, 3 * cell);
    // "x" lies over the middle "x" of "xxx"; "xx" half a cell in, snapped to a whole pixel.
    EXPECT_EQ(centred.glyphs[0].min.x, centred.glyphs[2].min.x);
    // "xx" is one cell narrower than "xxx", so it moves in half a cell rounded to a whole pixel: a
    // 13-pixel cell gives round(6.5) = 7.
    EXPECT_EQ(centred.glyphs[4].min.x, centred.glyphs[1].min.x + std::round(cell / 2));
    EXPECT_EQ(centred.glyphs[5].min.x, centred.glyphs[4].min.x + cell);

    const TextLayout left = layout(text({"x\nxxx"}, 20.0f, TextAlignment::Left));
    ASSERT_EQ(left.glyphs.size(), 4u);
    // With left alignment every line starts at the same x.
    EXPECT_EQ(left.glyphs[0].min.x, left.glyphs[1].min.x);
}

TEST_F(TextLayoutTest, GlyphsSeenBeforeAreNotRasterisedAgain) {
    // "abca" holds three distinct characters, so a is rasterised once.
    layout(text({"abca"}));
    EXPECT_EQ(atlases.rasterised(), 3u);
    const AtlasKey key{font.id(), 20};
    ASSERT_NE(atlases.find(key), nullptr);
    // Page 0's version must be above zero once glyphs have been drawn into it.
    const std::uint64_t version = atlases.find(key)->page_version(0);
    EXPECT_GT(version, 0u);

    layout(text({"abca"}));
    // The same characters in other sections and order: nothing is rasterised and the page version
    // stays put.
    layout(text({"c", "ab"}));
    EXPECT_EQ(atlases.rasterised(), 3u);
    EXPECT_EQ(atlases.find(key)->page_version(0), version);

    // Only d is new, so one more glyph is rasterised and page 0's version rises.
    layout(text({"abcd"}));
    EXPECT_EQ(atlases.rasterised(), 4u);
    EXPECT_GT(atlases.find(key)->page_version(0), version);

    // Another size is another atlas.
    layout(text({"a"}, 30.0f));
    EXPECT_EQ(atlases.rasterised(), 5u);
}

TEST_F(TextLayoutTest, AWindowScaleRasterisesLargerAndKeepsTheLogicalSize) {
    const Text sample = text({"Hello,\nworld"}, 20.0f, TextAlignment::Center);
    // The unscaled layout is the reference each scaled one is compared with.
    const TextLayout plain = layout(sample, 1.0f);
    for (const float scale : {1.5f, 2.0f}) {
        SCOPED_TRACE(scale);
        const TextLayout scaled = layout(sample, scale);
        EXPECT_EQ(scaled.size, plain.size);
        ASSERT_EQ(scaled.glyphs.size(), plain.glyphs.size());
        for (std::size_t i = 0; i < scaled.glyphs.size(); ++i) {
            const PositionedGlyph& glyph = scaled.glyphs[i];
            // Glyphs are rasterised at size times scale: 30 pixels at 1.5, 40 at 2.
            EXPECT_EQ(glyph.atlas.pixel_size, static_cast<std::uint32_t>(20 * scale));
            // On whole physical pixels, a texel each, and about where the unscaled glyph is.
            const glm::vec2 physical = glyph.min * scale;
            EXPECT_NEAR(physical.x, std::round(physical.x), 1e-3f);
            EXPECT_NEAR(physical.y, std::round(physical.y), 1e-3f);
            // uv is a fraction of a 1024-texel page, so this is the glyph's extent in texels,
            // which must equal its extent in physical pixels.
            const glm::vec2 texels = (glyph.uv_max - glyph.uv_min) * 1024.0f;
            EXPECT_NEAR((glyph.max.x - glyph.min.x) * scale, texels.x, 1e-3f);
            EXPECT_NEAR((glyph.max.y - glyph.min.y) * scale, texels.y, 1e-3f);
            // Snapping to physical pixels may move a glyph, but by less than one logical pixel.
            EXPECT_NEAR(glyph.min.x, plain.glyphs[i].min.x, 1.0f);
            EXPECT_NEAR(glyph.min.y, plain.glyphs[i].min.y, 1.0f);
        }
    }
    // At least one pixel per em, however small the window's scale.
    EXPECT_EQ(layout(text({"a"}, 20.0f), 0.001f).lines, 1u);
    // 20 times 0.001 would be 0.02 pixels; an atlas of pixel size 1 shows the size was raised to
    // one.
    EXPECT_NE(atlases.find(AtlasKey{font.id(), 1}), nullptr);
}

TEST_F(TextLayoutTest, CoverageLandsInThePageAtTheUvRectWithAnEmptyBorder) {
    const TextLayout laid = layout(text({"A@g", "#"}, 50.0f));
    ASSERT_EQ(laid.glyphs.size(), 4u);
    for (const PositionedGlyph& glyph : laid.glyphs) {
        const GlyphAtlas* atlas = atlases.find(glyph.atlas);
        ASSERT_NE(atlas, nullptr);
        const GlyphPage& page = atlas->pages().at(glyph.page);
        // A page stores page_size texels per row for as many rows as it has grown to.
        ASSERT_EQ(page.coverage.size(), std::size_t{GlyphAtlas::page_size} * page.rows);
        // Coordinates are fractions of the whole square, whatever rows the page has so far.
        const glm::ivec2 first{glm::round(glyph.uv_min * 1024.0f)};
        const glm::ivec2 end{glm::round(glyph.uv_max * 1024.0f)};
        // At scale 1 a glyph's rectangle in texels is as large as its logical box.
        EXPECT_EQ(glm::vec2(end - first), glyph.max - glyph.min);
        ASSERT_LE(end.y, static_cast<int>(page.rows));
        int covered = 0;
        bool border_empty = true;
        // Walks the rectangle plus a ring one texel wide around it, clipped to the page.
        for (int y = first.y - 1; y <= end.y; ++y) {
            for (int x = first.x - 1; x <= end.x; ++x) {
                if (x < 0 || y < 0 || x >= 1024 || y >= static_cast<int>(page.rows)) continue;
                const std::uint8_t coverage = page.at(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
                const bool inside = x >= first.x && x < end.x && y >= first.y && y < end.y;
                if (inside) {
                    // Inside texels count coverage; ring texels must all be empty, so no
                    // neighbouring glyph's coverage lies next to this one.
                    covered += coverage > 0;
                } else {
                    border_empty = border_empty && coverage == 0;
                }
            }
        }
        EXPECT_GT(covered, 0);
        EXPECT_TRUE(border_empty);
    }
}

TEST_F(TextLayoutTest, AFullPageSpillsIntoANewOneWithoutOverlaps) {
    // At 300 pixels few glyphs fit a page, so these 66 characters must fill more than one.
    GlyphAtlas& big = atlas(300);
    const std::u32string characters = U"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789@#%&";
    std::vector<AtlasGlyph> glyphs;
    for (const char32_t c : characters) glyphs.push_back(big.glyph(c));
    ASSERT_GE(big.pages().size(), 2u);

    std::vector<std::size_t> per_page(big.pages().size());
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const AtlasGlyph& a = glyphs[i];
        ASSERT_LT(a.page, big.pages().size());
        ++per_page[a.page];
        EXPECT_LE(a.origin.x + a.size.x, GlyphAtlas::page_size) << i;
        EXPECT_LE(a.origin.y + a.size.y, GlyphAtlas::page_size) << i;
        for (std::size_t j = i + 1; j < glyphs.size(); ++j) {
            const AtlasGlyph& b = glyphs[j];
            if (a.page != b.page) continue;
            // At least one empty texel between the two.
            const bool apart = a.origin.x + a.size.x < b.origin.x || b.origin.x + b.size.x < a.origin.x ||
                               a.origin.y + a.size.y < b.origin.y || b.origin.y + b.size.y < a.origin.y;
            EXPECT_TRUE(apart) << i << " and " << j;
        }
    }
    for (std::size_t page = 0; page < per_page.size(); ++page) {
        // More than one glyph on every page shows glyphs are packed rather than given a page each.
        EXPECT_GT(per_page[page], 1u) << page;
        EXPECT_GT(big.page_version(page), 0u) << page;
    }
    // The coverage of a glyph on the last page is drawn into that page.
    const AtlasGlyph& last = glyphs.back();
    const GlyphPage& page = big.pages()[last.page];
    int covered = 0;
    // Reads the last glyph's rectangle from its page to show its coverage was written there.
    for (std::uint32_t y = 0; y < last.size.y; ++y) {
        for (std::uint32_t x = 0; x < last.size.x; ++x) covered += page.at(last.origin.x + x, last.origin.y + y) > 0;
    }
    EXPECT_GT(covered, 0);
    // Full pages are whole squares; the last one has as many rows as its glyphs need.
    for (std::size_t full = 0; full + 1 < big.pages().size(); ++full) {
        EXPECT_EQ(big.pages()[full].rows, GlyphAtlas::page_size);
    }
    // The page of the last glyph has grown at least to that glyph's bottom edge.
    EXPECT_GE(page.rows, last.origin.y + last.size.y);
}

TEST_F(TextLayoutTest, AFontThatHasNotLoadedGivesAnEmptyLayout) {
    // reserve gives a handle with no font behind it yet.
    const Handle<Font> pending = fonts().reserve();
    const std::vector<Text> texts = {
        Text{{TextSection{"abc", pending, 20.0f}}},
        Text{{section("abc"), TextSection{"", pending, 20.0f}}},
    };
    for (const Text& sample : texts) {
        // In the second text the loaded section has glyphs to give, yet the whole layout is empty:
        // one section in an unloaded font blanks all of it.
        const TextLayout laid = layout(sample);
        EXPECT_TRUE(laid.glyphs.empty());
        EXPECT_EQ(laid.lines, 0u);
        EXPECT_EQ(laid.size, glm::vec2(0.0f));
    }
    // Nothing at all is rasterised for such texts, the loaded section included.
    EXPECT_EQ(atlases.rasterised(), 0u);
}

// A size that cannot be drawn leaves its section out, as if it were empty; the others are
// laid out as they would be alone.
TEST_F(TextLayoutTest, SectionsOfSizesThatCannotBeDrawnAreLeftOut) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const TextLayout alone = layout(text({"ab"}, 20.0f));
    // Zero, negative, not finite, and above 1024, the largest size a page holds.
    for (const float size : {0.0f, -20.0f, nan, infinity, -infinity, 1e10f, 1025.0f}) {
        SCOPED_TRACE(size);
        const TextLayout bad = layout(text({"a\nb"}, size));
        EXPECT_TRUE(bad.glyphs.empty());
        EXPECT_EQ(bad.lines, 0u);
        EXPECT_EQ(bad.size, glm::vec2(0.0f));

        const TextLayout mixed = layout(Text{{section("a"), section("x\ny", size), section("b")}});
        // The bad middle section's line break goes with it, so a and b stay on one line.
        EXPECT_EQ(mixed.lines, 1u);
        EXPECT_EQ(mixed.size, alone.size);
        ASSERT_EQ(mixed.glyphs.size(), 2u);
        // b's glyph keeps its own section index 2 and sits exactly where it does in "ab" laid out
        // alone.
        EXPECT_EQ(mixed.glyphs[1].section, 2u);
        EXPECT_EQ(mixed.glyphs[1].min, alone.glyphs[1].min);
    }
    // The largest size an atlas page holds is still drawn, and so is one below a pixel.
    EXPECT_EQ(layout(text({"."}, 1024.0f)).lines, 1u);
    // A size of 0.25 still gives a glyph.
    EXPECT_EQ(layout(text({"a"}, 0.25f)).glyphs.size(), 1u);
}

TEST_F(TextLayoutTest, RetainDropsTheAtlasesOfFreedFonts) {
    // copy is a second Font asset with its own id, so its atlases are keyed apart from the
    // original's.
    Handle<Font> copy = fonts().add(*fonts().get(font));
    layout(Text{{section("ab"), TextSection{"cd", copy, 20.0f}, TextSection{"e", copy, 30.0f}}});
    const AtlasKey kept{font.id(), 20};
    const std::vector<AtlasKey> freed = {{copy.id(), 20}, {copy.id(), 30}};
    for (const AtlasKey& key : freed) ASSERT_NE(atlases.find(key), nullptr);
    const std::uint64_t rasterised = atlases.rasterised();

    atlases.retain(fonts());
    // While copy's handle is held, retain keeps all three atlases: the original at 20 and the copy
    // at 20 and 30.
    EXPECT_EQ(atlases.all().size(), 3u);

    // Clearing the test's handle lets free_unused remove the copy, so the next retain drops its
    // two atlases.
    copy = {};
    fonts().free_unused();
    atlases.retain(fonts());
    for (const AtlasKey& key : freed) EXPECT_EQ(atlases.find(key), nullptr);
    EXPECT_NE(atlases.find(kept), nullptr);
    EXPECT_EQ(atlases.all().size(), 1u);
    // rasterised is a running total, so dropping atlases does not lower it.
    EXPECT_EQ(atlases.rasterised(), rasterised);
}

TEST_F(TextLayoutTest, Utf8IsDecodedAndBrokenSequencesGiveTheReplacementCharacter) {
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string characters;
    };
    // A sequence cut short gives one replacement and the following character is kept; the
    // overlong, surrogate and past-the-last-code-point cases give one replacement per byte.
    const std::vector<Case> cases = {
        {"two bytes", "caf\xC3\xA9", U"caf\u00E9"},
        {"three bytes", "\xE2\x82\xAC", U"\u20AC"},
        {"four bytes", "\xF0\x9F\x8E\x84", U"\U0001F384"},
        {"a lead without its continuation",
         "a\xC3"
         "b",
         U"a\uFFFDb"},
        {"cut short at the end", "a\xE2\x82", U"a\uFFFD"},
        {"a lone continuation",
         "\x80"
         "a",
         U"\uFFFDa"},
        {"overlong", "\xC0\xAF", U"\uFFFD\uFFFD"},
        {"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
        {"past the last code point", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    // The font lacks some of these, which then draw its missing glyph, narrower than a cell.
    GlyphAtlas& at_20 = atlas(20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextLayout laid = layout(text({c.bytes}));
        ASSERT_EQ(laid.glyphs.size(), c.characters.size());
        float width = 0.0f;
        for (std::size_t i = 0; i < c.characters.size(); ++i) {
            const AtlasGlyph& expected = at_20.glyph(c.characters[i]);
            // Comparing uv positions identifies each glyph by its place in the atlas, which works
            // for the font's missing glyph as well.
            EXPECT_EQ(laid.glyphs[i].uv_min, glm::vec2(expected.origin) / 1024.0f) << i;
            width += expected.advance;
        }
        // Width is the sum of advances rather than a count of cells, because the missing glyph is
        // narrower than a cell.
        EXPECT_EQ(laid.size.x, width);
    }
}

}  // namespace

}  // namespace fw
