// The game's own program under an X server (run under xvfb-run): the time from its start to
// its first drawn frame (its window shows once that is drawn) and to the main menu's picture
// on screen, five starts; then the CPU it takes over 10 s standing idle on the main menu, as
// a share of one core.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/picture.hpp"
#include "tests/support/running_game.hpp"
#include "tests/support/working_folder.hpp"
#include "tests/support/x_server.hpp"

namespace {

namespace fs = std::filesystem;
using namespace game::test_support;
using Clock = std::chrono::steady_clock;

constexpr auto patience = std::chrono::seconds(60);

// Whether the top of the window, above the menu's lines, shows the night picture.
bool night_shown(const std::vector<Rgb>& screen, const Picture& night) {
    const int top = night.height / 2 + 100 - 360;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 1280; ++x) {
            if (!near(screen[static_cast<std::size_t>(y) * 1280 + static_cast<std::size_t>(x)], night.at(x, y + top))) {
                return false;
            }
        }
    }
    return true;
}

// The CPU time the process has used so far, in clock ticks: user and system, all threads.
long cpu_ticks(const pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    // The fields after the command's name, which is in parentheses and may hold spaces.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long user = 0;
    long system = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) user = std::stol(field);
        if (i == 15) system = std::stol(field);
    }
    return user + system;
}

double ms_since(const Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
}

}  // namespace

int main() {
    XServer display;
    const Picture night(fs::path(TINSEL_ASSETS) / "sprites/bg_night.png");
    std::vector<double> first_frame;
    std::vector<double> menu_picture;
    for (int start = 0; start < 5; ++start) {
        const WorkingFolder folder;
        const auto started = Clock::now();
        RunningGame program(TINSEL_PROGRAM, folder.path(), {"ALSOFT_DRIVERS=null"});
        const std::optional<WindowId> window = wait_for_game_window(display, patience);
        if (!window) {
            std::cerr << "no window: " << program.output();
            return 1;
        }
        first_frame.push_back(ms_since(started));
        while (!night_shown(display.pixels(*window, 1280, 720), night)) {
            if (ms_since(started) > 60000.0) {
                std::cerr << "the main menu's picture never showed\n";
                return 1;
            }
        }
        menu_picture.push_back(ms_since(started));

        if (start == 4) {
            // Let the start settle, then stand on the main menu untouched.
            std::this_thread::sleep_for(std::chrono::seconds(2));
            const long before = cpu_ticks(program.pid());
            std::this_thread::sleep_for(std::chrono::seconds(10));
            const long used = cpu_ticks(program.pid()) - before;
            std::cout << "idle on the main menu: "
                      << static_cast<double>(used) / (10.0 * ::sysconf(_SC_CLK_TCK)) * 100.0
                      << " % of one core over 10 s\n";
        }
        display.ask_to_close(*window);
        program.wait_for_exit(patience);
    }
    std::cout << "start to the first drawn frame: median " << median(first_frame) << " ms of 5 starts\n"
              << "start to the main menu's picture on screen: median " << median(menu_picture) << " ms\n";
}
