// The whole story played through, New Game to the main menu again, as the tests play it:
// the time it takes, its frames and the process's peak resident memory. On the real window
// (under xvfb-run) by default; `--headless` on the headless platform.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <string_view>

#include "framework/app/app.hpp"
#include "framework/backends/default_plugins.hpp"
#include "framework/backends/sdl/sdl_context.hpp"
#include "src/main/assemble.hpp"
#include "tests/support/headless_game.hpp"
#include "tests/support/player.hpp"
#include "tests/support/working_folder.hpp"

namespace {

// A line of /proc/self/status, such as "VmHWM:   123456 kB".
std::string status_line(const std::string_view key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(key)) return line;
    }
    return std::string(key) + " unknown";
}

}  // namespace

int main(int argc, char** argv) {
    const bool headless = argc > 1 && std::string_view(argv[1]) == "--headless";
    const game::test_support::WorkingFolder folder;
    fw::App app;
    std::function<void()> draw;
    if (headless) {
        game::test_support::assemble_headless(app);
    } else {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        app.add_plugins(fw::DefaultPlugins("Tinsel & Solder", fw::gl::ImageFilter::Nearest));
        game::assemble(app);
        draw = [&app] {
            app.render();
            app.world().resource<fw::sdl::SdlContext>()->present();
        };
    }
    std::cout << status_line("VmRSS") << " before the first frame\n";
    game::test_support::Player player(app, draw);
    const auto start = std::chrono::steady_clock::now();
    player.frame();
    player.settle();
    player.choose_line(game::test_support::new_game_line);
    int scenes = 0;
    while (!player.menu()) {
        if (!player.play_scene()) {
            std::cerr << player.failure << '\n';
            return 1;
        }
        ++scenes;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << (headless ? "headless" : "window") << ": " << scenes << " scenes, " << player.frames_run()
              << " frames in " << seconds << " s (" << seconds * 1000.0 / static_cast<double>(player.frames_run())
              << " ms a frame)\n"
              << status_line("VmHWM") << " peak\n"
              << status_line("VmRSS") << " at the end\n";
}
