// Frame time of the renderer under a real window: a bare clear-and-present loop, then the
// same window drawing 300 sprites and 100 lines of text. Needs an X display (xvfb-run).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "framework/app/app.hpp"
#include "framework/assets/asset_plugin.hpp"
#include "framework/assets/asset_server.hpp"
#include "framework/backends/gl/gl_plugin.hpp"
#include "framework/backends/sdl/sdl_context.hpp"
#include "framework/backends/sdl/sdl_plugin.hpp"
#include "framework/core/core_plugin.hpp"
#include "framework/render/camera.hpp"
#include "framework/render/sprite.hpp"
#include "framework/render/text.hpp"
#include "framework/window/window_plugin.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// One whole frame as the windowed runner draws it; the swap waits for the drawing to finish.
double frame_ms(fw::App& app) {
    const auto start = Clock::now();
    app.update(std::chrono::milliseconds(16));
    app.render();
    app.world().resource<fw::sdl::SdlContext>()->present();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

fw::Image picture(std::uint8_t shade) {
    fw::Image image{32, 32, std::vector<std::uint8_t>(32 * 32 * 4)};
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
        image.pixels[i] = shade, image.pixels[i + 1] = static_cast<std::uint8_t>(i), image.pixels[i + 2] = 90;
        image.pixels[i + 3] = 255;
    }
    return image;
}

void spawn_scene(fw::App& app) {
    fw::World& world = app.world();
    auto& images = *world.resource<fw::Assets<fw::Image>>();
    std::vector<fw::Handle<fw::Image>> pictures;
    for (int i = 0; i < 6; ++i) pictures.push_back(images.add(picture(static_cast<std::uint8_t>(40 * i))));
    for (int i = 0; i < 300; ++i) {
        const float x = static_cast<float>(i % 30) * 42.0f - 620.0f, y = static_cast<float>(i / 30) * 60.0f - 300.0f;
        world.spawn(fw::Sprite{.image = pictures[static_cast<std::size_t>(i % 6)]},
                    fw::Transform::from_xyz(x, y, static_cast<float>(i % 4)));
    }
    const fw::Handle<fw::Font> font = world.resource<fw::AssetServer>()->load<fw::Font>("GeistMono-Regular.otf");
    world.resource<fw::AssetServer>()->wait_idle();
    for (int i = 0; i < 100; ++i) {
        const std::string line = "Line " + std::to_string(i) + ": the lights hang on nails";
        world.spawn(fw::Text{.sections = {{line, font, 20.0f, fw::white}}},
                    fw::Transform::from_xyz(static_cast<float>(i % 2) * 300.0f - 150.0f,
                                            static_cast<float>(i / 2) * 14.0f - 350.0f, 5.0f));
    }
}

void BM_SpritesAndTextAgainstABareFrame(benchmark::State& state) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    fw::App app;
    app.add_plugins(fw::CorePlugin{}, fw::WindowPlugin("Render benchmark"), fw::AssetPlugin{}, fw::sdl::SdlPlugin{},
                    fw::gl::GlPlugin(fw::gl::ImageFilter::Nearest));
    app.world().spawn(fw::Camera2d{}, fw::Transform{});
    std::vector<double> bare;
    for (int i = 0; i < 10; ++i) frame_ms(app);
    for (int i = 0; i < 300; ++i) bare.push_back(frame_ms(app));

    spawn_scene(app);
    for (int i = 0; i < 10; ++i) frame_ms(app);
    std::vector<double> scene;
    for (auto _ : state) scene.push_back(frame_ms(app));

    state.counters["bare_median_ms"] = median(bare);
    state.counters["scene_median_ms"] = median(scene);
    state.counters["ratio"] = median(scene) / median(bare);
}
BENCHMARK(BM_SpritesAndTextAgainstABareFrame)->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
