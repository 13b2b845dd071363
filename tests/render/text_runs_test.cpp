/*
 * Checks that TextRuns, which keeps laid-out text and counts every layout it makes, makes a new
 * layout only when something that places glyphs changes, and forgets the run of a despawned text.
 * The fixture loads the font, spawns a two-line text and draws one frame. Every test therefore
 * starts with one run already laid out.
 */
#include "framework/render/text_runs.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "framework/core/visibility.hpp"
#include "framework/ecs/query.hpp"
#include "framework/window/window.hpp"
#include "tests/render/render_app.hpp"

namespace fw::render_test {
namespace {

class TextRunsTest : public RenderApp {
protected:
    void SetUp() override {
        font = load_now<Font>("GeistMono-Regular.otf");
        ASSERT_NE(app.world().resource<Assets<Font>>()->get(font), nullptr);
        // Two sections with different colours give later cases a colour to change without changing
        // glyphs.
        text = app.world().spawn(Text{.sections = {{"New Game", font, 30.0f, white}, {"\nQuit", font, 30.0f, black}}},
                                 Transform{});
        // This first frame makes the initial layout, so the counts in the tests measure only later
        // frames.
        frame();
    }

    // Returns the running total of layouts. Tests compare it with its value before a change, not
    // with zero.
    std::uint64_t layouts() { return app.world().resource<TextRuns>()->layouts(); }
    Text& shown() { return *app.world().get<Text>(text); }

    Handle<Font> font;
    Entity text{};
};

// A text is laid out again when what decides its glyphs changes, and only then.
TEST_F(TextRunsTest, ATextIsLaidOutAgainOnlyWhenItsGlyphsChange) {
    // Each case pairs a change with whether it must cost exactly one new layout.
    struct Case {
        const char* change;
        std::function<void()> make;
        bool lays_out;
    };
    const Case cases[] = {
        {"nothing", [] {}, false},
        {"its own string written again", [this] { shown().sections[0].value = "New Game"; }, false},
        {"another colour", [this] { shown().sections[1].color = white; }, false},
        {"moved", [this] { app.world().get<Transform>(text)->translation.x = 40.0f; }, false},
        {"hidden and shown again",
         [this] {
             *app.world().get<Visibility>(text) = Visibility::Hidden;
             // The hidden state is drawn for one frame before the text is shown again, so the text
             // must reuse its layout after being hidden.
             frame();
             *app.world().get<Visibility>(text) = Visibility::Inherited;
         },
         false},
        {"another string", [this] { shown().sections[0].value = "Continue"; }, true},
        {"another size", [this] { shown().sections[1].font_size = 20.0f; }, true},
        {"bounds", [this] { shown().bounds = glm::vec2(100.0f, 100.0f); }, true},
        {"centred", [this] { shown().alignment = TextAlignment::Center; }, true},
        {"a window of another scale",
         [this] { Query<Window, With<PrimaryWindow>>(app.world()).single().scale_factor_override = 2.0; }, true},
    };
    // The cases run in order on the same text and each builds on the ones before it. For example,
    // "another size" applies to a text whose string is already "Continue".
    for (const Case& c : cases) {
        const std::uint64_t before = layouts();
        c.make();
        frame();
        EXPECT_EQ(layouts(), before + (c.lays_out ? 1 : 0)) << c.change;
    }
}

TEST_F(TextRunsTest, ARunIsForgottenWithItsText) {
    // The one run is the text spawned in SetUp.
    ASSERT_EQ(app.world().resource<TextRuns>()->size(), 1u);
    app.world().despawn(text);
    frame();
    EXPECT_EQ(app.world().resource<TextRuns>()->size(), 0u);
}

}  // namespace
}  // namespace fw::render_test
