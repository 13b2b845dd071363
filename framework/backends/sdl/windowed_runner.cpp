#include "framework/backends/sdl/windowed_runner.hpp"

#include <SDL.h>

#include <chrono>
#include <thread>

#include "framework/backends/sdl/frame_pacer.hpp"
#include "framework/backends/sdl/sdl_context.hpp"
#include "framework/ecs/fail.hpp"

namespace fw::sdl {

namespace {

SdlContext& context_of(App& app) {
    SdlContext* sdl = app.world().resource<SdlContext>();
    if (!sdl) fail("the windowed runner needs the SdlContext that SdlPlugin inserts");
    return *sdl;
}

// Adaptive vsync first: it lets a late frame through at once instead of waiting a whole refresh.
bool request_vsync() { return SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0; }

// The display's refresh period; a sixtieth of a second where it does not say.
Duration display_period(SDL_Window* window) {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) {
        return FramePacer::paced_period;
    }
    return std::chrono::nanoseconds(1'000'000'000 / mode.refresh_rate);
}

}  // namespace

void run_windowed(App& app) {
    FramePacer pacer(display_period(context_of(app).window()), request_vsync());
    auto frame_start = FramePacer::Clock::now();
    auto previous_start = frame_start;
    while (true) {
        // The first frame's duration is 0 however long this takes: `update` sees to that.
        app.update(frame_start - previous_start);
        if (app.exit_requested()) return;
        app.render();
        context_of(app).present();
        if (const auto next = pacer.frame_presented(FramePacer::Clock::now())) std::this_thread::sleep_until(*next);
        previous_start = frame_start;
        frame_start = FramePacer::Clock::now();
    }
}

}  // namespace fw::sdl
