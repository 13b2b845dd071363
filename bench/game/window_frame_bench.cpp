// Frame time and CPU time of the game on a real window (run under xvfb-run), beside a bare
// loop that only clears and presents the same window: the busiest scenes standing still and
// with an item dragged every frame. Scene 0 is the first dialogue, 13 has 45 lines, 7, 9 and
// 11 strings of lights (9 the most, three), 15 the motherboard puzzle. The CPU time is the
// whole process's, the driver's rasterising threads included: with a software renderer
// that is where the cost of a frame lies.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "framework/app/app.hpp"
#include "framework/backends/default_plugins.hpp"
#include "framework/backends/sdl/sdl_context.hpp"
#include "framework/render/redraw.hpp"
#include "src/engine/input_handler.hpp"
#include "src/main/assemble.hpp"
#include "tests/support/player.hpp"
#include "tests/support/working_folder.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using game::test_support::Player;

double median(std::vector<double> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
}

// The CPU time every thread of the process has spent, in milliseconds.
double process_cpu_ms() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

// What one frame cost: wall-clock time, and CPU time of all threads.
struct Cost {
    double wall_ms = 0.0;
    double cpu_ms = 0.0;
};

template <class F>
Cost cost_of(F&& f) {
    const auto start = Clock::now();
    const double cpu = process_cpu_ms();
    f();
    return {std::chrono::duration<double, std::milli>(Clock::now() - start).count(), process_cpu_ms() - cpu};
}

// The medians of the frames' wall-clock and CPU times.
Cost median(const std::vector<Cost>& costs) {
    std::vector<double> wall;
    std::vector<double> cpu;
    for (const Cost& cost : costs) {
        wall.push_back(cost.wall_ms);
        cpu.push_back(cost.cpu_ms);
    }
    return {median(wall), median(cpu)};
}

// The game as the program assembles it, on the real window, stepped frame by frame; every
// frame is drawn and presented as the windowed runner does.
struct WindowedGame {
    WindowedGame() {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        app.add_plugins(fw::DefaultPlugins("Tinsel & Solder", fw::gl::ImageFilter::Nearest));
        // The bare loop first, before the game has drawn anything, on the window shown.
        present();
        for (int i = 0; i < 30; ++i) bare_frame();
        std::vector<Cost> frames;
        for (int i = 0; i < 300; ++i) frames.push_back(cost_of([&] { bare_frame(); }));
        bare = median(frames);
        game::assemble(app);
        player.frame();
        player.settle();
    }

    // A bare window clears and swaps, as bare_window does.
    void bare_frame() {
        glClearColor(0.215f, 0.215f, 0.215f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(app.world().resource<fw::sdl::SdlContext>()->window());
    }
    void present() { app.world().resource<fw::sdl::SdlContext>()->present(); }

    game::test_support::WorkingFolder folder;
    fw::App app;
    Player player{app, [this] {
                      app.render();
                      present();
                  }};
    Cost bare{};
};

WindowedGame& windowed_game() {
    static WindowedGame game;
    return game;
}

void BM_WindowFrame(benchmark::State& state) {
    WindowedGame& game = windowed_game();
    Player& player = game.player;
    player.continue_at(static_cast<std::uint8_t>(state.range(0)));
    const bool dragging = state.range(1) != 0;
    // Every frame drawn whole, as it was before frames were drawn again only where they changed.
    const bool whole = state.range(2) != 0;
    if (dragging && !player.hold_an_item()) {
        state.SkipWithError("nothing to hold");
        return;
    }
    player.frames(30);
    glm::vec2 step{3.0f, 2.0f};
    const glm::vec2 start = player.cursor();
    std::vector<Cost> frames;
    for (auto _ : state) {
        if (whole) game.app.world().resource<fw::Redraw>()->requested = true;
        frames.push_back(cost_of([&] {
            if (dragging) {
                player.jump_to(start + step);
                step = -step;
            } else {
                player.frame();
            }
        }));
    }
    if (dragging) player.release(engine::input_handler::Action::PickUp);
    const Cost frame = median(frames);
    state.counters["frame_ms"] = frame.wall_ms;
    state.counters["bare_ms"] = game.bare.wall_ms;
    state.counters["ratio"] = frame.wall_ms / game.bare.wall_ms;
    state.counters["cpu_ms"] = frame.cpu_ms;
    state.counters["bare_cpu_ms"] = game.bare.cpu_ms;
    state.counters["cpu_ratio"] = frame.cpu_ms / game.bare.cpu_ms;
}
// Each scene still, dragged, and dragged with every frame drawn whole.
void window_frame_cases(benchmark::internal::Benchmark* bench) {
    for (const int scene : {0, 13, 7, 9, 11, 15}) {
        bench->Args({scene, 0, 0});
        bench->Args({scene, 1, 0});
        bench->Args({scene, 1, 1});
    }
}
BENCHMARK(BM_WindowFrame)
    ->Apply(window_frame_cases)
    ->ArgNames({"scene", "dragging", "whole"})
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

}  // namespace
