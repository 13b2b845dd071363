/*
 * Runs the smoke example on a real SDL window with the OpenAL backend and the real assets. Events
 * are pushed into SDL, frames are stepped, and then the cursor, the entities playing sounds, or
 * the exit request is checked.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "examples/smoke_example.hpp"
#include "framework/assets/asset_plugin.hpp"
#include "framework/assets/asset_server.hpp"
#include "framework/audio/audio_player.hpp"
#include "framework/backends/openal/openal_plugin.hpp"
#include "framework/ecs/query.hpp"
#include "tests/support/run_until.hpp"
#include "tests/window/sdl_app.hpp"
#include "tests/window/sdl_events.hpp"

namespace fw::window_test {

namespace {

// The example on the real window and the real sound backend, with the real assets.
class SmokeExample : public SdlApp {
protected:
    SmokeExample() {
        app.add_plugins(AssetPlugin{}, openal::OpenAlPlugin{});
        example::add_smoke_example(app);
    }

    std::size_t sounds() {
        std::size_t count = 0;
        for ([[maybe_unused]] const auto& player : Query<const AudioPlayer>(app.world())) ++count;
        return count;
    }
};

TEST_F(SmokeExample, TheCursorTurnsIntoAHandOverTheMiddleAndGrabsWhileTheButtonIsHeld) {
    struct Case {
        int x;
        int y;
        bool left_down;
        CursorIcon icon;
    };
    // A hand over the middle, which is gone 160 to the right; the grab holds only over that same
    // area.
    const Case cases[] = {
        {640, 360, false, CursorIcon::Pointer}, {100, 100, false, CursorIcon::Default},
        {700, 400, true, CursorIcon::Grabbing}, {1200, 400, true, CursorIcon::Default},
        {640, 300, false, CursorIcon::Pointer}, {640 + 160, 360, false, CursorIcon::Default},
    };
    push(window_event(SDL_WINDOWEVENT_ENTER));
    bool left_down = false;
    for (const Case& c : cases) {
        push(motion_event(c.x, c.y));
        // A button event is pushed only when the held state changes from the case before.
        if (c.left_down != left_down) push(button_event(SDL_BUTTON_LEFT, c.left_down));
        left_down = c.left_down;
        step();
        step();  // the shape chosen in one frame reaches SDL in that frame's Last
        EXPECT_EQ(window().cursor_icon, c.icon) << c.x << ", " << c.y;
        EXPECT_EQ(SDL_GetCursor(), sdl().cursor(c.icon)) << c.x << ", " << c.y;
    }
}

// Press and release together produce one sound; a right-button press produces none.
TEST_F(SmokeExample, AClickPlaysTheClickSoundWhichDespawnsWhenItEnds) {
    ASSERT_EQ(sounds(), 0u);
    push(button_event(SDL_BUTTON_LEFT, true));
    push(button_event(SDL_BUTTON_LEFT, false));
    step();
    step();
    ASSERT_EQ(sounds(), 1u);
    // A press of another button plays nothing.
    push(button_event(SDL_BUTTON_RIGHT, true));
    step();
    step();
    ASSERT_EQ(sounds(), 1u);

    // Waits until loading is done, so that the sound can play through and end.
    app.world().resource<AssetServer>()->wait_idle();
    EXPECT_TRUE(test_support::run_until(app, [&] { return sounds() == 0; })) << "the click sound never ended";
}

TEST_F(SmokeExample, EscapeEndsTheRun) {
    // An ordinary key must not end the run; only Escape does.
    push(key_event(SDLK_a, true));
    step();
    EXPECT_FALSE(app.exit_requested());
    push(key_event(SDLK_ESCAPE, true));
    step();
    EXPECT_TRUE(app.exit_requested());
}

}  // namespace

}  // namespace fw::window_test
