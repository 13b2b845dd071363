#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "framework/backends/default_plugins.hpp"
#include "framework/backends/sdl/event_pump.hpp"
#include "framework/ecs/fail.hpp"
#include "framework/ecs/system_param.hpp"
#include "tests/window/sdl_app.hpp"

namespace fw::window_test {

namespace {

using SdlWindow = SdlApp;

TEST_F(SdlWindow, Opens1280By720HiddenWithACurrentGlContext) {
    glm::ivec2 drawable{};
    SDL_GL_GetDrawableSize(sdl().window(), &drawable.x, &drawable.y);
    EXPECT_EQ(drawable, glm::ivec2(1280, 720));
    EXPECT_EQ(window().physical_width, 1280u);
    EXPECT_EQ(window().physical_height, 720u);
    EXPECT_EQ(window().scale_factor, 1.0);
    EXPECT_EQ(window().logical_size(), glm::dvec2(1280.0, 720.0));
    EXPECT_STREQ(SDL_GetWindowTitle(sdl().window()), "Window test");
    EXPECT_TRUE(SDL_GetWindowFlags(sdl().window()) & SDL_WINDOW_HIDDEN);
    EXPECT_FALSE(sdl().shown());

    ASSERT_NE(sdl().gl_context(), nullptr);
    EXPECT_EQ(SDL_GL_GetCurrentContext(), sdl().gl_context());
    int major = 0;
    int minor = 0;
    int profile = 0;
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, &major);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, &minor);
    SDL_GL_GetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, &profile);
    EXPECT_GE(major * 10 + minor, 43);
    EXPECT_EQ(profile, SDL_GL_CONTEXT_PROFILE_CORE);
}

TEST_F(SdlWindow, ASizeChangeReachesThePhysicalSizeAndDropsACursorNowOutside) {
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 1000;
    motion.motion.y = 600;
    push(motion);
    step();
    ASSERT_TRUE(window().cursor_position.has_value());

    SDL_SetWindowSize(sdl().window(), 800, 500);
    // The X server answers the resize asynchronously.
    for (int frame = 0; frame < 200 && window().physical_width != 800; ++frame) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        step();
    }
    EXPECT_EQ(window().physical_width, 800u);
    EXPECT_EQ(window().physical_height, 500u);
    EXPECT_EQ(window().scale_factor, 1.0);
    EXPECT_FALSE(window().cursor_position.has_value());
}

// A windowed program that gives no title gets the framework's neutral one.
TEST(DefaultPlugins, TitleTheWindowNeutrallyUnlessGivenATitle) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    App app;
    app.add_plugins(DefaultPlugins{});
    EXPECT_STREQ(SDL_GetWindowTitle(app.world().resource<sdl::SdlContext>()->window()), "fw");
}

// What SDL reports for a window (its drawable in pixels, its size in window coordinates)
// becomes the window's physical size and scale factor; an empty one keeps the last factor.
TEST(WindowSize, AnEmptyWindowKeepsTheLastScaleFactor) {
    struct Case {
        glm::ivec2 drawable;
        glm::ivec2 points;
        std::uint32_t width;
        std::uint32_t height;
        double scale;
    };
    const Case cases[] = {
        {{1280, 720}, {1280, 720}, 1280, 720, 1.0}, {{2560, 1440}, {1280, 720}, 2560, 1440, 2.0},
        {{0, 0}, {1280, 720}, 0, 0, 3.0},           {{0, 0}, {0, 0}, 0, 0, 3.0},
        {{1280, 0}, {1280, 0}, 1280, 0, 3.0},       {{1280, 720}, {0, 0}, 1280, 720, 3.0},
    };
    for (const Case& c : cases) {
        Window window{.scale_factor = 3.0};
        sdl::set_window_size(window, c.drawable, c.points);
        EXPECT_EQ(window.physical_width, c.width) << c.drawable.x << " x " << c.drawable.y;
        EXPECT_EQ(window.physical_height, c.height) << c.drawable.x << " x " << c.drawable.y;
        EXPECT_EQ(window.scale_factor, c.scale) << c.drawable.x << " x " << c.drawable.y;
    }
}

TEST_F(SdlWindow, TheWindowsCursorIconReachesSdl) {
    // The first frame put up the default arrow.
    SDL_Cursor* const arrow = sdl().cursor(CursorIcon::Default);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(SDL_GetCursor(), arrow);

    for (const CursorIcon icon :
         {CursorIcon::Pointer, CursorIcon::Grabbing, CursorIcon::Default, CursorIcon::Grabbing}) {
        window().cursor_icon = icon;
        step();
        SDL_Cursor* const expected = sdl().cursor(icon);
        ASSERT_NE(expected, nullptr) << static_cast<int>(icon);
        EXPECT_EQ(SDL_GetCursor(), expected) << static_cast<int>(icon);
    }
    EXPECT_NE(sdl().cursor(CursorIcon::Pointer), arrow);
    EXPECT_NE(sdl().cursor(CursorIcon::Grabbing), arrow);
    EXPECT_NE(sdl().cursor(CursorIcon::Grabbing), sdl().cursor(CursorIcon::Pointer));
}

struct RunLog {
    SDL_Event close{};  // what the player does in the third frame
    int frames = 0;
    bool hidden_while_drawing_the_first_frame = false;
};

void close_in_third_frame(ResMut<RunLog> log) {
    if (++log->frames == 3) SDL_PushEvent(&log->close);
    // Rather a failure than a run that never ends.
    if (log->frames > 600) fail("the runner did not end on AppExit");
}

void note_first_draw(ResMut<RunLog> log, ResMut<sdl::SdlContext> sdl) {
    if (log->frames == 1) log->hidden_while_drawing_the_first_frame = !sdl->shown();
}

class SdlRunner : public SdlApp {
protected:
    // The runner steps the frames itself.
    void SetUp() override {}

    // Runs the windowed runner until the player's `close` in the third frame ends it.
    void run_until(const SDL_Event close) {
        app.insert_resource(RunLog{.close = close});
        app.add_systems(Update, close_in_third_frame);
        app.add_systems(Render, note_first_draw);
        app.run();

        const RunLog& log = *app.world().resource<RunLog>();
        // The close is pumped at the start of the fourth frame, which then ends the run.
        EXPECT_EQ(log.frames, 4);
        EXPECT_TRUE(log.hidden_while_drawing_the_first_frame);
        EXPECT_TRUE(sdl().shown());
        EXPECT_TRUE(SDL_GetWindowFlags(sdl().window()) & SDL_WINDOW_SHOWN);
    }
};

TEST_F(SdlRunner, TheCloseButtonSendsAppExitAndTheRunnerReturns) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = SDL_WINDOWEVENT_CLOSE;
    run_until(event);
}

TEST_F(SdlRunner, QuittingSendsAppExitAndTheRunnerReturns) {
    SDL_Event event{};
    event.type = SDL_QUIT;
    run_until(event);
}

}  // namespace

}  // namespace fw::window_test
