#include <SDL.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "framework/assets/asset_server.hpp"
#include "framework/render/color.hpp"
#include "src/engine/engine_plugin.hpp"
#include "tests/game/menu_app.hpp"
#include "tests/render/render_app.hpp"
#include "tests/window/sdl_events.hpp"

namespace menu::test {

namespace {

using fw::render_test::Rgba;
using fw::window_test::button_event;
using fw::window_test::motion_event;
using fw::window_test::window_event;

bool cyan(const Rgba p) { return p[0] < 40 && p[1] > 215 && p[2] > 215; }
bool blue(const Rgba p) { return p[0] < 40 && p[1] < 40 && p[2] > 215; }
bool purple(const Rgba p) { return p[0] > 110 && p[0] < 145 && p[1] < 40 && p[2] > 110 && p[2] < 145; }
bool black(const Rgba p) { return p[0] < 20 && p[1] < 20 && p[2] < 20; }

// Ends a run that the menus failed to end, and says so.
struct GaveUp {
    std::size_t frames = 0;
    bool gave_up = false;
};
void give_up_after_a_while(fw::ResMut<GaveUp> state, fw::EventWriter<fw::AppExit> exit) {
    if (++state->frames < 600) return;
    state->gave_up = true;
    exit.send(fw::AppExit{});
}

// The menus on a real window with the GL renderer and the real assets.
class MenusOnScreen : public ::testing::Test {
protected:
    MenusOnScreen() {
        fw::render_test::add_renderer(app, fw::default_assets_root());
        app.add_plugins(engine::EnginePlugin{}, MenuPlugin{});
        app.add_event<interactable::SoundEvent>();
        fw::add_asset<fw::Mesh>(app);
        fw::add_asset<interactable::cable::CableMat>(app);
        app.insert_resource(engine::input_handler::InputMap{});
        app.insert_resource(marked_story());
        app.insert_resource(fw::ClearColor{{0.215f, 0.215f, 0.215f, 1.0f}});
        app.insert_resource(GaveUp{});
        app.add_systems(fw::Startup, open_main_menu);
        app.add_systems(fw::Last, give_up_after_a_while);
        app.world().spawn(fw::Camera2d{});
    }

    static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    // The cursor over world height `y`, a little right of the middle.
    static void point_at(float y) { push(motion_event(700, static_cast<int>(360.0f - y))); }

    // Runs frames until the menu's text has its font, then draws one and reads it back.
    fw::gl::FrameCapture::Frame settled_frame() {
        for (int i = 0; i < 3; ++i) {
            app.world().resource<fw::AssetServer>()->wait_idle();
            app.update(std::chrono::milliseconds(16));
        }
        return fw::render_test::capture_frame(app);
    }

    // How many pixels of the band of world heights from `top` down by `height` pass `test`.
    template <class F>
    static std::size_t count(const fw::gl::FrameCapture::Frame& frame, float top, float height, F&& test) {
        std::size_t n = 0;
        const auto first = static_cast<std::uint32_t>(360.0f - top);
        for (std::uint32_t y = first; y < first + static_cast<std::uint32_t>(height); ++y) {
            for (std::uint32_t x = 0; x < frame.width; ++x) n += test(frame.at(x, y)) ? 1 : 0;
        }
        return n;
    }

    WorkingDirectory dir;
    fw::App app;
};

TEST_F(MenusOnScreen, TheHighlightedLineShowsItsColourThroughAClickAcrossTheMenus) {
    push(window_event(SDL_WINDOWEVENT_ENTER));
    point_at(75);  // "Continue"
    auto frame = settled_frame();
    // The band of a line of 50, less a margin that the neighbouring lines' glyphs may reach.
    const auto main_line = [&](int i, auto test) { return count(frame, 95.0f - 50.0f * i, 40, test); };
    EXPECT_GT(main_line(0, cyan), 100u);
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(main_line(i, cyan), 0u) << "line " << i;
        EXPECT_GT(main_line(i, black), 100u) << "line " << i;
    }

    push(button_event(SDL_BUTTON_LEFT, true));
    frame = settled_frame();
    EXPECT_GT(main_line(0, blue), 100u);
    EXPECT_EQ(main_line(0, cyan), 0u);

    // Carried over "Controls" and released there: it flashes in the frame of the release.
    point_at(-25);
    frame = settled_frame();
    EXPECT_GT(main_line(2, blue), 100u);
    push(button_event(SDL_BUTTON_LEFT, false));
    frame = fw::render_test::capture_frame(app);
    EXPECT_GT(main_line(2, purple), 100u);
    EXPECT_EQ(main_line(0, blue) + main_line(2, blue), 0u);

    // The controls menu: nine lines of 30; "Save and Exit" is the last.
    point_at(-120);
    frame = settled_frame();
    ASSERT_EQ(app.world().resource<MenuManager>()->current, MenuKind::Control);
    const auto control_line = [&](int i, auto test) { return count(frame, 130.0f - 30.0f * i, 20, test); };
    EXPECT_GT(control_line(8, cyan), 50u);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(control_line(i, cyan), 0u) << "line " << i;

    push(button_event(SDL_BUTTON_LEFT, true));
    push(button_event(SDL_BUTTON_LEFT, false));
    frame = settled_frame();
    ASSERT_EQ(app.world().resource<MenuManager>()->current, MenuKind::Pause);
    EXPECT_EQ(WorkingDirectory::read("binds.sav").size(), 112u);

    // The pause menu under the cursor at "Save and Quit", which ends the run.
    point_at(-75);
    frame = settled_frame();
    EXPECT_GT(main_line(3, cyan), 100u);
    push(button_event(SDL_BUTTON_LEFT, true));
    push(button_event(SDL_BUTTON_LEFT, false));
    app.run();
    EXPECT_FALSE(app.world().resource<GaveUp>()->gave_up) << "the run did not end on Save and Quit";
    EXPECT_EQ(dir.listing(), std::vector<std::string>{"binds.sav"});
}

}  // namespace

}  // namespace menu::test
