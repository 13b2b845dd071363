// Frame times of two scenes shaped like the game's, on a real window (xvfb-run), each in
// the same run beside a bare clear-and-present frame and a hand-written OpenGL reference
// that draws the same quads. The renderer's frames are drawn whole, as the reference's are,
// and also as a drag has them drawn: again around the dragged picture alone. The kinds of
// frame take turns in short rounds, so that the machine's load falls on all of them alike;
// the figures are medians.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

#include "bench/render/reference.hpp"
#include "bench/render/scene.hpp"
#include "examples/render_example.hpp"
#include "framework/app/app.hpp"
#include "framework/assets/asset_plugin.hpp"
#include "framework/assets/asset_server.hpp"
#include "framework/backends/gl/gl_plugin.hpp"
#include "framework/backends/gl/gl_resources.hpp"
#include "framework/backends/sdl/sdl_context.hpp"
#include "framework/backends/sdl/sdl_plugin.hpp"
#include "framework/backends/sdl/windowed_runner.hpp"
#include "framework/core/core_plugin.hpp"
#include "framework/render/camera.hpp"
#include "framework/render/color.hpp"
#include "framework/render/material.hpp"
#include "framework/render/redraw.hpp"
#include "framework/window/window_plugin.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int rounds = 30;
constexpr int frames_per_round = 10;

// What one kind of frame cost: wall-clock time; the time this thread spent on the CPU (the
// program's own work, without the driver's threads or waiting for the swap); and the CPU time
// of every thread, the driver's rasterising ones included, which the machine's other load
// sways less than the wall clock.
struct Costs {
    std::vector<double> wall_ms;
    std::vector<double> own_ms;
    std::vector<double> cpu_ms;
};

double cpu_ms(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

template <class F>
void measure(Costs& costs, F&& frame) {
    const auto start = Clock::now();
    const double own = cpu_ms(CLOCK_THREAD_CPUTIME_ID);
    const double all = cpu_ms(CLOCK_PROCESS_CPUTIME_ID);
    frame();
    costs.own_ms.push_back(cpu_ms(CLOCK_THREAD_CPUTIME_ID) - own);
    costs.cpu_ms.push_back(cpu_ms(CLOCK_PROCESS_CPUTIME_ID) - all);
    costs.wall_ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One frame as the windowed runner runs it, without its pacing.
void runner_frame(fw::App& app) {
    app.update(std::chrono::milliseconds(16));
    fw::sdl::render_and_present(app);
}

// The scene in a window with the renderer, its font and cable shader loaded and a few
// frames drawn; every frame of the run measures the same window.
class SceneRun {
public:
    explicit SceneRun(const bench::SceneShape& shape) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        app_.insert_resource(fw::ClearColor{{0.215f, 0.215f, 0.215f, 1.0f}});
        app_.add_plugins(fw::CorePlugin{}, fw::WindowPlugin("Render benchmark"), fw::AssetPlugin{},
                         fw::sdl::SdlPlugin{}, fw::gl::GlPlugin(fw::gl::ImageFilter::Nearest),
                         fw::Material2dPlugin<example::RibbonMat>(example::ribbon_material()));
        // Frames are timed back to back, never held to the display.
        SDL_GL_SetSwapInterval(0);
        app_.world().spawn(fw::Camera2d{}, fw::Transform{});
        fw::AssetServer& server = *app_.world().resource<fw::AssetServer>();
        const fw::Handle<fw::Font> font = server.load<fw::Font>("GeistMono-Regular.otf");
        dragged_ = bench::spawn_scene(app_, shape, font).dragged;
        server.wait_idle();
        for (int i = 0; i < 10; ++i) runner_frame(app_);
        const fw::Font* loaded = app_.world().resource<fw::Assets<fw::Font>>()->get(font);
        if (!loaded) return;
        reference_.emplace(shape, *loaded);
        window_ = app_.world().resource<fw::sdl::SdlContext>()->window();
    }

    bool ready() const { return reference_.has_value(); }

    void bare_frame() const {
        glViewport(0, 0, 1280, 720);
        glClearColor(0.215f, 0.215f, 0.215f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        SDL_GL_SwapWindow(window_);
    }

    void reference_frame() const {
        reference_->draw({1280, 720});
        SDL_GL_SwapWindow(window_);
    }

    // The player drags one picture by a pixel, and the whole frame is drawn, as the reference draws it.
    void full_frame() {
        app_.world().resource<fw::Redraw>()->requested = true;
        dragged_frame();
    }

    // The player drags one picture by a pixel, which is drawn again around it alone.
    void dragged_frame() {
        step_ = -step_;
        app_.world().get<fw::Transform>(dragged_)->translation.x += step_;
        runner_frame(app_);
    }

    // Nothing moves; the game still rewrites its score text and its cables.
    void still_frame() { runner_frame(app_); }

    std::uint64_t draw_calls() { return app_.world().resource<fw::gl::QuadPipeline>()->draw_calls; }
    std::size_t reference_calls() const { return reference_->draw_calls(); }

private:
    fw::App app_;
    fw::Entity dragged_{};
    std::optional<bench::Reference> reference_;
    SDL_Window* window_ = nullptr;
    float step_ = 1.0f;
};

void run_scene(benchmark::State& state, const bench::SceneShape& shape) {
    SceneRun run(shape);
    if (!run.ready()) {
        state.SkipWithError("the font did not load");
        return;
    }
    Costs bare, reference, full, dragged, still;
    const auto round = [&](bool timed) {
        Costs ignored;
        for (int i = 0; i < frames_per_round; ++i) measure(timed ? bare : ignored, [&] { run.bare_frame(); });
        for (int i = 0; i < frames_per_round; ++i) measure(timed ? reference : ignored, [&] { run.reference_frame(); });
        for (int i = 0; i < frames_per_round; ++i) measure(timed ? full : ignored, [&] { run.full_frame(); });
        const std::uint64_t calls = run.draw_calls();
        for (int i = 0; i < frames_per_round; ++i) measure(timed ? dragged : ignored, [&] { run.dragged_frame(); });
        // The first frame after a change still draws it.
        run.still_frame();
        for (int i = 0; i < frames_per_round; ++i) measure(timed ? still : ignored, [&] { run.still_frame(); });
        return calls;
    };
    round(false);
    std::uint64_t calls = 0;
    for (auto _ : state) {
        calls = round(true);
        state.SetIterationTime(median(full.wall_ms) * 1e-3);
    }
    const double frame = median(full.wall_ms);
    state.counters["bare_ms"] = median(bare.wall_ms);
    state.counters["reference_ms"] = median(reference.wall_ms);
    state.counters["frame_ms"] = frame;
    state.counters["frame_own_ms"] = median(full.own_ms);
    state.counters["frame_cpu_ms"] = median(full.cpu_ms);
    state.counters["reference_cpu_ms"] = median(reference.cpu_ms);
    state.counters["bare_cpu_ms"] = median(bare.cpu_ms);
    state.counters["dragged_ms"] = median(dragged.wall_ms);
    state.counters["dragged_cpu_ms"] = median(dragged.cpu_ms);
    state.counters["still_ms"] = median(still.wall_ms);
    state.counters["still_own_ms"] = median(still.own_ms);
    state.counters["to_reference"] = frame / median(reference.wall_ms);
    state.counters["to_bare"] = frame / median(bare.wall_ms);
    state.counters["draw_calls"] = static_cast<double>(calls);
    state.counters["reference_calls"] = static_cast<double>(run.reference_calls());
}

void BM_StoryScene(benchmark::State& state) { run_scene(state, bench::story_scene()); }
BENCHMARK(BM_StoryScene)->Iterations(rounds)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_PuzzleScene(benchmark::State& state) { run_scene(state, bench::puzzle_scene()); }
BENCHMARK(BM_PuzzleScene)->Iterations(rounds)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
