#include "framework/backends/sdl/windowed_runner.hpp"

#include <SDL.h>

#include <chrono>
#include <thread>
#include <utility>

#include "framework/backends/sdl/frame_pacer.hpp"
#include "framework/backends/sdl/sdl_context.hpp"
#include "framework/ecs/fail.hpp"
#include "framework/render/redraw.hpp"

namespace fw::sdl {

namespace {

SdlContext& context_of(App& app) {
    SdlContext* sdl = app.world().resource<SdlContext>();
    if (!sdl) fail("the windowed runner needs the SdlContext that SdlPlugin inserts");
    return *sdl;
}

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

bool render_and_present(App& app) {
    app.render();
    // Without a renderer that decides, every frame is presented.
    if (Redraw* redraw = app.world().resource<Redraw>(); redraw && !std::exchange(redraw->drawn, false)) return false;
    context_of(app).present();
    return true;
}

void run_windowed(App& app) {
    FramePacer pacer(display_period(context_of(app).window()), context_of(app).vsync());
    auto frame_start = FramePacer::Clock::now();
    auto previous_start = frame_start;
    while (true) {
        // The first frame's duration is 0 however long this takes: `update` sees to that.
        app.update(frame_start - previous_start);
        if (app.exit_requested()) return;
        const bool presented = render_and_present(app);
        const auto now = FramePacer::Clock::now();
        if (const auto next = presented ? pacer.frame_presented(now) : pacer.frame_skipped(now)) {
            std::this_thread::sleep_until(*next);
        }
        previous_start = frame_start;
        frame_start = FramePacer::Clock::now();
    }
}

}  // namespace fw::sdl
