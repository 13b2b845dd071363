#include "framework/render/text.hpp"

#include <gtest/gtest.h>

#include "framework/render/glyph_atlas.hpp"
#include "framework/render/sprite.hpp"
#include "tests/render/render_app.hpp"

namespace fw::render_test {
namespace {

constexpr Color red_text{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Color green_text{0.0f, 1.0f, 0.0f, 1.0f};

bool reddish(Rgba p) { return p[0] > 128 && p[1] < 64 && p[2] < 64; }
bool greenish(Rgba p) { return p[1] > 128 && p[0] < 64 && p[2] < 64; }
bool dark(Rgba p) { return p[0] < 100 && p[1] < 100 && p[2] < 100; }

class TextTest : public RenderApp {
protected:
    void SetUp() override {
        font = load_now<Font>("GeistMono-Regular.otf");
        ASSERT_NE(app.world().resource<Assets<Font>>()->get(font), nullptr);
    }

    TextSection section(std::string value, float size, Color colour) const {
        return {std::move(value), font, size, colour};
    }

    Handle<Font> font;
};

TEST_F(TextTest, SectionsKeepTheirOwnColours) {
    app.world().spawn(Text{.sections = {section("RRRR", 40.0f, red_text), section("GGGG", 40.0f, green_text)}},
                      Transform::from_xyz(0.0f, 0.0f, 0.0f));
    const auto frame = this->frame();
    const auto reds = ink_box(frame, reddish);
    const auto greens = ink_box(frame, greenish);
    ASSERT_GE(reds[0], 0);
    ASSERT_GE(greens[0], 0);
    EXPECT_LT(reds[2], greens[0]) << "the red section comes first on the line";
    // Centred on the origin: the two halves meet near the middle of the window.
    EXPECT_NEAR((reds[0] + greens[2]) / 2.0, 640.0, 3.0);
    EXPECT_NEAR((reds[1] + reds[3]) / 2.0, 360.0, 20.0);
}

TEST_F(TextTest, LinesAreAsTallAsTheFontSize) {
    app.world().spawn(Text{.sections = {section("H\nH\n", 40.0f, red_text)}}, Transform{});
    const auto frame = this->frame();
    // The two H's are the same glyph; the second one's ink starts exactly one line lower.
    std::vector<int> starts;
    bool inked_before = false;
    for (std::uint32_t y = 0; y < frame.height; ++y) {
        bool inked = false;
        for (std::uint32_t x = 600; x < 680; ++x) inked = inked || reddish(frame.at(x, y));
        if (inked && !inked_before) starts.push_back(static_cast<int>(y));
        inked_before = inked;
    }
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[1] - starts[0], 40);
    // Two lines, the trailing line break adding none: the block of 80 is centred on y = 0.
    EXPECT_GE(starts[0], 320);
    EXPECT_LT(starts[1], 400);
}

TEST_F(TextTest, WrappedTextStaysWithinItsBounds) {
    app.world().spawn(Text{.sections = {section("one two three four five six seven", 20.0f, red_text)},
                           .bounds = glm::vec2(200.0f, 250.0f)},
                      Transform{});
    const auto frame = this->frame();
    const auto box = ink_box(frame, reddish);
    ASSERT_GE(box[0], 0);
    EXPECT_GE(box[0], 540);
    EXPECT_LE(box[2], 740);
    EXPECT_GT(box[3] - box[1], 40) << "more than two lines of 20";
}

TEST_F(TextTest, TextIsDrawnOverAPictureOfTheSameDepth) {
    // The text is spawned first, so only the depth rule can put it in front.
    app.world().spawn(Text{.sections = {section("XXXX", 50.0f, black)}}, Transform::from_xyz(0.0f, 0.0f, 100.0f));
    const Handle<Image> white_picture = images().add(make_image(300, 100, [](auto, auto) {
        return Rgba{255, 255, 255, 255};
    }));
    app.world().spawn(Sprite{.image = white_picture}, Transform::from_xyz(0.0f, 0.0f, 100.0f));
    const auto box = ink_box(frame(), dark);
    ASSERT_GE(box[0], 0) << "the text is hidden behind the picture";
    EXPECT_GE(box[0], 490);
    EXPECT_LE(box[2], 790);
}

TEST_F(TextTest, SecondFrameOfTheSameTextRasterisesNothing) {
    app.world().spawn(Text{.sections = {section("Continue\n", 50.0f, black), section("New Game\n", 50.0f, black)}},
                      Transform{});
    frame();
    const std::uint64_t after_first = app.world().resource<GlyphAtlases>()->rasterised();
    EXPECT_GT(after_first, 0u);
    frame();
    EXPECT_EQ(app.world().resource<GlyphAtlases>()->rasterised(), after_first);
}

TEST_F(TextTest, ScreenTextKeepsItsOffsetsFromTheWindowEdges) {
    app.world().spawn(Text{.sections = {section("", 50.0f, white), section("Complete", 50.0f, red_text)},
                           .alignment = TextAlignment::Center},
                      ScreenPosition{.right = 5.0f, .bottom = 5.0f});
    const auto before = ink_box(frame(), reddish);
    ASSERT_GE(before[0], 0);
    // The block's right edge is 5 from the window's: the ink ends a little inside it.
    EXPECT_LE(before[2], 1274);
    EXPECT_GE(before[2], 1260);
    EXPECT_LE(before[3], 714);
    EXPECT_GE(before[3], 680);

    // Neither a moved camera nor a picture in front of everything in the world covers it.
    Query<Transform, With<Camera2d>>(app.world()).single().translation = glm::vec3(300.0f, 200.0f, 0.0f);
    const Handle<Image> white_picture = images().add(make_image(800, 400, [](auto, auto) {
        return Rgba{255, 255, 255, 255};
    }));
    app.world().spawn(Sprite{.image = white_picture}, Transform::from_xyz(600.0f, 0.0f, 999.0f));
    const auto after = frame();
    EXPECT_EQ(ink_box(after, reddish), before);
    EXPECT_EQ(after.at(1270, 360), (Rgba{255, 255, 255, 255})) << "the picture covers the right of the window";
}

}  // namespace
}  // namespace fw::render_test
