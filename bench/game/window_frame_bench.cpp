// Frame time of the game on a real window (run under xvfb-run), beside a bare loop that only
// clears and presents the same window: the busiest scenes standing still and with an item
// dragged every frame. Scene 13 has 45 lines, 7, 9 and 11 strings of lights, 15 the
// motherboard puzzle.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "framework/app/app.hpp"
#include "framework/backends/default_plugins.hpp"
#include "framework/backends/sdl/sdl_context.hpp"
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

template <class F>
double ms_of(F&& f) {
    const auto start = Clock::now();
    f();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The game as the program assembles it, on the real window, stepped frame by frame; every
// frame is drawn and presented as the windowed runner does.
struct WindowedGame {
    WindowedGame() {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        app.add_plugins(fw::DefaultPlugins("Tinsel & Solder", fw::gl::ImageFilter::Nearest));
        // The bare loop first, before the game has drawn anything.
        for (int i = 0; i < 30; ++i) bare_frame();
        std::vector<double> bare;
        for (int i = 0; i < 300; ++i) bare.push_back(ms_of([&] { bare_frame(); }));
        bare_ms = median(bare);
        game::assemble(app);
        player.frame();
        player.settle();
    }

    void bare_frame() {
        glClearColor(0.215f, 0.215f, 0.215f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        present();
    }
    void present() { app.world().resource<fw::sdl::SdlContext>()->present(); }

    game::test_support::WorkingFolder folder;
    fw::App app;
    Player player{app, [this] {
                      app.render();
                      present();
                  }};
    double bare_ms = 0.0;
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
    if (dragging && !player.hold_an_item()) {
        state.SkipWithError("nothing to hold");
        return;
    }
    player.frames(30);
    glm::vec2 step{3.0f, 2.0f};
    const glm::vec2 start = player.cursor();
    std::vector<double> frames;
    for (auto _ : state) {
        frames.push_back(ms_of([&] {
            if (dragging) {
                player.jump_to(start + step);
                step = -step;
            } else {
                player.frame();
            }
        }));
    }
    if (dragging) player.release(engine::input_handler::Action::PickUp);
    state.counters["frame_ms"] = median(frames);
    state.counters["bare_ms"] = game.bare_ms;
    state.counters["ratio"] = median(frames) / game.bare_ms;
}
BENCHMARK(BM_WindowFrame)
    ->ArgsProduct({{13, 7, 9, 11, 15}, {0, 1}})
    ->ArgNames({"scene", "dragging"})
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

}  // namespace
