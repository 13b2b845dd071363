#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <glm/vec2.hpp>
#include <random>
#include <string>

#include "framework/app/app.hpp"
#include "framework/backends/default_plugins.hpp"
#include "src/engine/input_handler.hpp"
#include "src/interactable/cable.hpp"
#include "src/main/assemble.hpp"
#include "tests/render/render_app.hpp"
#include "tests/support/gl_checked_test.hpp"
#include "tests/support/player.hpp"
#include "tests/support/working_folder.hpp"

namespace game {
namespace {

// The game as the program assembles it, on a real window; every frame the player runs is
// drawn, only where it changed once the first has been drawn.
class GameRedraw : public fw::test_support::GlCheckedTest {
protected:
    GameRedraw() {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        app.add_plugins(fw::DefaultPlugins("Tinsel & Solder", fw::gl::ImageFilter::Nearest));
        assemble(app);
        player.frame();
        player.settle();
    }

    // What shaking an item about did.
    struct Drag {
        bool string_end = false;  // the item held was the end of a string of lights
        std::int64_t most = 0;    // pixels a frame was drawn again in, at most
    };

    // Holds an item of `scene` and shakes it about at random, each frame held against the
    // same frame drawn whole.
    Drag drag_in(const std::uint8_t scene) {
        player.continue_at(scene);
        EXPECT_TRUE(player.hold_an_item());
        Drag drag;
        if (const auto held = player.selected()) {
            drag.string_end = app.world().has<interactable::cable::PhysicsCableEnd>(*held);
        }
        const glm::vec2 start = player.cursor();
        std::mt19937 random(scene);
        std::uniform_real_distribution<float> shake(-40.0f, 40.0f);
        for (int step = 0; step < 24; ++step) {
            app.world().resource<fw::gl::FrameCapture>()->requested = true;
            player.jump_to(start + glm::vec2(shake(random), shake(random)));
            const fw::gl::FrameCapture::Frame partial = fw::render_test::take_frame(app);
            const std::string name = "scene " + std::to_string(scene) + ", step " + std::to_string(step);
            drag.most = std::max(drag.most, fw::render_test::expect_like_whole(app, partial, name));
        }
        player.release(engine::input_handler::Action::PickUp);
        return drag;
    }

    test_support::WorkingFolder folder;
    fw::App app;
    test_support::Player player{app, [this] { app.render(); }};
};

constexpr std::int64_t window_pixels = 1280 * 720;

TEST_F(GameRedraw, ADialogueLineDraggedIsDrawnAgainAroundItAlone) {
    const Drag drag = drag_in(0);
    EXPECT_FALSE(drag.string_end);
    EXPECT_GT(drag.most, 0);
    EXPECT_LT(drag.most, window_pixels / 4);
}

TEST_F(GameRedraw, AStringOfLightsDraggedByItsEndIsDrawnAgainAroundItAlone) {
    const Drag drag = drag_in(9);
    EXPECT_TRUE(drag.string_end);
    EXPECT_GT(drag.most, 0);
    EXPECT_LT(drag.most, window_pixels * 3 / 4);
}

}  // namespace
}  // namespace game
