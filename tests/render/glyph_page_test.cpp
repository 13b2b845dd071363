#include <gtest/gtest.h>

#include "framework/render/glyph_atlas.hpp"
#include "framework/render/text.hpp"
#include "tests/render/render_app.hpp"

namespace fw::render_test {
namespace {

using GlyphPages = RenderApp;

bool inked(Rgba p) { return p[0] < 100; }

// A glyph page holds only the rows its glyphs need and grows as more arrive: a text drawn
// before the page grew is drawn the same after.
TEST_F(GlyphPages, ATextStaysAsItWasWhenItsPageGrows) {
    const Handle<Font> font = load_now<Font>("GeistMono-Regular.otf");
    app.insert_resource(ClearColor{white});
    app.world().spawn(Text{{TextSection{"Hg", font, 40.0f, black}}}, Transform::from_xyz(0.0f, 200.0f, 0.0f));
    const auto before = frame();
    const GlyphAtlas& atlas = app.world().resource<GlyphAtlases>()->all().begin()->second;
    const std::uint32_t rows = atlas.pages().at(0).rows;
    ASSERT_LT(rows, GlyphAtlas::page_size);

    app.world().spawn(
        Text{{TextSection{"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", font, 40.0f, black}}},
        Transform::from_xyz(0.0f, -200.0f, 0.0f));
    const auto after = frame();
    ASSERT_EQ(atlas.pages().size(), 1u);
    ASSERT_GT(atlas.pages()[0].rows, rows) << "the page did not grow";
    for (std::uint32_t y = 100; y < 260; ++y) {
        for (std::uint32_t x = 560; x < 720; ++x)
            ASSERT_EQ(inked(after.at(x, y)), inked(before.at(x, y))) << x << ", " << y;
    }
    EXPECT_GE(ink_box(after, inked)[0], 0);
}

// Once uploaded, a page keeps only the rows that new glyphs can still touch; the rows it freed
// are carried over on the GPU when the page grows, so what was drawn from them stays.
TEST_F(GlyphPages, RowsFreedOnceUploadedStayDrawnWhenThePageGrows) {
    const Handle<Font> font = load_now<Font>("GeistMono-Regular.otf");
    app.insert_resource(ClearColor{white});
    app.world().spawn(Text{{TextSection{"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", font, 60.0f, black}}},
                      Transform::from_xyz(0.0f, 200.0f, 0.0f));
    const auto before = frame();
    const GlyphPage& page = app.world().resource<GlyphAtlases>()->all().begin()->second.pages().at(0);
    const std::uint32_t rows = page.rows;
    ASSERT_GT(page.first_row, 0u) << "the glyphs took one shelf only";
    EXPECT_EQ(page.coverage.size(), std::size_t{GlyphAtlas::page_size} * (rows - page.first_row));

    app.world().spawn(Text{{TextSection{"0123456789!?#$%&*()[]{}<>/|;:@+=~^", font, 60.0f, black}}},
                      Transform::from_xyz(0.0f, -200.0f, 0.0f));
    const auto after = frame();
    ASSERT_GT(page.rows, rows) << "the page did not grow";
    for (std::uint32_t y = 0; y < 360; ++y) {
        for (std::uint32_t x = 0; x < 1280; ++x)
            ASSERT_EQ(inked(after.at(x, y)), inked(before.at(x, y))) << x << ", " << y;
    }
    EXPECT_GE(ink_box(after, inked)[0], 0);
}

}  // namespace
}  // namespace fw::render_test
