#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "examples/render_example.hpp"
#include "framework/assets/asset_server.hpp"
#include "framework/backends/sdl/sdl_context.hpp"
#include "framework/backends/sdl/windowed_runner.hpp"
#include "framework/ecs/fail.hpp"
#include "framework/ecs/query.hpp"
#include "framework/render/color.hpp"
#include "framework/render/material.hpp"
#include "framework/render/redraw.hpp"
#include "framework/render/sprite.hpp"
#include "framework/render/text.hpp"
#include "tests/render/render_app.hpp"

namespace fw::render_test {
namespace {

// The example's scene held still on a real window, its frames run as the windowed runner
// runs them: whether a frame is presented follows from what it shows. The still ribbon is
// given its points anew every frame, as the game's cables are.
class Redraw : public test_support::GlCheckedTest {
protected:
    Redraw() {
        add_renderer(app, default_assets_root());
        example::add_render_example(app, false);
    }

    // Runs one frame as the windowed runner does; whether it was presented.
    bool presented() {
        app.update(std::chrono::milliseconds(16));
        const std::uint64_t swaps = sdl().presented();
        const bool presented = sdl::render_and_present(app);
        EXPECT_EQ(sdl().presented(), swaps + (presented ? 1 : 0));
        return presented;
    }

    // Runs a frame as `presented` does, once more if it was presented on a redraw request
    // alone: the X server is shared with other tests, whose windows coming and going over this
    // one expose it at any time, and only what the frame shows is to decide here.
    bool presented_for_what_it_shows() {
        const bool shown = presented();
        if (!shown || !app.world().resource<fw::Redraw>()->whole) return shown;
        return presented();
    }

    // Runs frames until everything has arrived and been drawn, and a frame presents nothing.
    void settle() {
        presented();
        app.world().resource<AssetServer>()->wait_idle();
        for (int frame = 0; frame < 10; ++frame) {
            if (!presented()) return;
        }
        FAIL() << "the still scene kept being presented";
    }

    sdl::SdlContext& sdl() { return *app.world().resource<sdl::SdlContext>(); }

    App app;
};

TEST_F(Redraw, AStillSceneIsPresentedOnceEverythingHasArrivedAndThenNoMore) {
    EXPECT_TRUE(presented()) << "the first frame shows the window";
    app.world().resource<AssetServer>()->wait_idle();
    EXPECT_TRUE(presented()) << "the font and the ribbon's shader arrived";
    for (int frame = 0; frame < 30; ++frame) EXPECT_FALSE(presented()) << "frame " << frame;
}

TEST_F(Redraw, AChangeToWhatIsShownIsPresentedOnceAndALikeWriteIsNot) {
    struct Case {
        const char* change;
        std::function<void(App&)> make;
        bool presents;
    };
    const auto title = [](App& app) -> Text& { return Query<Text, Without<ScreenPosition>>(app.world()).single(); };
    const auto ornament = [](App& app) -> Transform& { return Query<Transform, With<Sprite>>(app.world()).single(); };
    const auto ribbon = [](App& app) -> example::RibbonMat& {
        const auto& handle = Query<const MeshMaterial2d<example::RibbonMat>>(app.world()).single().material;
        example::RibbonMat* material = app.world().resource<Assets<example::RibbonMat>>()->get_mut(handle);
        if (!material) fail("the example's ribbon has no material");
        return *material;
    };
    const Case cases[] = {
        {"a sprite moved by one unit", [&](App& a) { ornament(a).translation.x += 1.0f; }, true},
        {"a sprite placed where it is", [&](App& a) { ornament(a) = Transform(ornament(a)); }, false},
        {"a sprite tinted", [](App& a) { Query<Sprite>(a.world()).single().color = black; }, true},
        {"a text given another string", [&](App& a) { title(a).sections[0].value = "Tinsel! "; }, true},
        {"a text given its own string", [&](App& a) { title(a).sections[0].value = title(a).sections[0].value; },
         false},
        {"a text in another colour", [&](App& a) { title(a).sections[1].color = white; }, true},
        {"a screen text given another string",
         [](App& a) { Query<Text, With<ScreenPosition>>(a.world()).single().sections[0].value = "Escape!"; }, true},
        {"the ribbon made wider", [&](App& a) { ribbon(a).width += 4.0f; }, true},
        {"the ribbon given its own points", [&](App& a) { ribbon(a).points = ribbon(a).points; }, false},
        {"the camera moved", [](App& a) { Query<Transform, With<Camera2d>>(a.world()).single().translation.y += 2.0f; },
         true},
        {"the clear colour changed", [](App& a) { a.world().resource<ClearColor>()->color = black; }, true},
        {"the cursor moved over the window",
         [](App& a) { Query<Window, With<PrimaryWindow>>(a.world()).single().cursor_position = glm::dvec2(300.0); },
         false},
    };
    settle();
    for (const Case& c : cases) {
        c.make(app);
        EXPECT_EQ(presented_for_what_it_shows(), c.presents) << c.change;
        EXPECT_FALSE(presented_for_what_it_shows()) << "the frame after " << c.change;
    }
}

TEST_F(Redraw, AnExposedOrResizedWindowIsPresentedAgain) {
    settle();
    for (const SDL_WindowEventID lost : {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SIZE_CHANGED}) {
        SDL_Event event{};
        event.type = SDL_WINDOWEVENT;
        event.window.event = lost;
        event.window.windowID = SDL_GetWindowID(sdl().window());
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
        EXPECT_TRUE(presented()) << static_cast<int>(lost);
        EXPECT_FALSE(presented()) << static_cast<int>(lost);
    }
}

// Resource: the frames the runner ran, and the one in which the player quits.
struct Frames {
    int run = 0;
    int quit_at = 60;
};

void quit_late(ResMut<Frames> frames) {
    if (++frames->run != frames->quit_at) return;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
}

TEST_F(Redraw, TheRunnerKeepsRunningFramesAndReadingInputOnAStillScreen) {
    app.insert_resource(Frames{});
    app.add_systems(Update, quit_late);
    app.run();
    // The quit is pumped at the start of the next frame, which then ends the run.
    EXPECT_EQ(app.world().resource<Frames>()->run, 61);
    EXPECT_TRUE(sdl().shown());
    EXPECT_GE(sdl().presented(), 1u);
    EXPECT_LT(sdl().presented(), 10u) << "a still screen kept being presented";
}

}  // namespace
}  // namespace fw::render_test
