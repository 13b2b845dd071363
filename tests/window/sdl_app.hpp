#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <vector>

#include "framework/app/app.hpp"
#include "framework/backends/sdl/sdl_context.hpp"
#include "framework/backends/sdl/sdl_plugin.hpp"
#include "framework/ecs/events.hpp"
#include "framework/ecs/fail.hpp"
#include "framework/ecs/query.hpp"
#include "framework/window/window.hpp"
#include "framework/window/window_plugin.hpp"
#include "tests/support/gl_checked_test.hpp"
#include "tests/support/inbox.hpp"

namespace fw::window_test {

using test_support::Inbox;

// An app on a real SDL window (kept hidden: frames are stepped by hand, never presented);
// the test fails on any GL error on its context.
class SdlApp : public test_support::GlCheckedTest {
protected:
    SdlApp() {
        if (!std::getenv("DISPLAY")) fail("the window tests need an X display: run them under xvfb-run");
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        // Without a focused window SDL holds back gamepad input; a hidden window has no focus.
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        app.add_plugins(WindowPlugin("Window test"), sdl::SdlPlugin{});
    }

    void SetUp() override { step(); }

    void step() { app.update(std::chrono::milliseconds(16)); }

    // Queues an event as if SDL had received it.
    static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    sdl::SdlContext& sdl() { return *app.world().resource<sdl::SdlContext>(); }
    Window& window() { return Query<Window, With<PrimaryWindow>>(app.world()).single(); }

    App app;
};

}  // namespace fw::window_test
