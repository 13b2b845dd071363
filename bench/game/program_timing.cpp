// The game's own program beside the bare window (SDL2, an OpenGL 4.3 window and an OpenAL
// device, clearing at 60 Hz, shown after its first frame as the game's is), started in turn
// under one X server (run under xvfb-run): the time from the start to the first drawn frame
// (the window shows once that is drawn), and for the game to the main menu's picture; then,
// standing on the main menu, the peak resident memory after 5 s and the CPU taken over the
// next 10 s, as a share of one core. Each figure is the median of its runs.
//
//     program_timing [--starts N] [--stands N] [--game PROGRAM]
//
// --starts: starts of each program timed (7); --stands: starts of each that also stand for
// memory and CPU (3); --game: another build of the game's program to time.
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
#include <string_view>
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
constexpr auto settle = std::chrono::seconds(5);
constexpr auto idle_window = std::chrono::seconds(10);

// One of the two programs timed, with what its runs measured.
struct Program {
    fs::path path;
    std::string title;
    bool game = false;
    std::vector<double> first_frame_ms;
    std::vector<double> menu_picture_ms;
    std::vector<double> peak_mb;
    std::vector<double> idle_percent;
};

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

// The process's peak resident memory so far (VmHWM), in MB.
double peak_resident_mb(const pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:")) return std::stod(line.substr(6)) / 1024.0;
    }
    return 0.0;
}

double ms_since(const Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::ranges::sort(values);
    return values[values.size() / 2];
}

// Starts the program once and times it; with `stand`, also stands on what it shows first.
// False, after saying why, if the program never showed its window or its menu.
bool time_one_start(XServer& display, const Picture& night, Program& program, const bool stand) {
    const WorkingFolder folder;
    const auto started = Clock::now();
    RunningGame running(program.path, folder.path(), {"ALSOFT_DRIVERS=null"});
    const std::optional<WindowId> window = wait_for_window(display, program.title, patience);
    if (!window) {
        std::cerr << program.title << " showed no window: " << running.output();
        return false;
    }
    program.first_frame_ms.push_back(ms_since(started));
    if (program.game) {
        while (!night_shown(display.pixels(*window, 1280, 720), night)) {
            if (ms_since(started) > 60000.0) {
                std::cerr << "the main menu's picture never showed\n";
                return false;
            }
        }
        program.menu_picture_ms.push_back(ms_since(started));
    }
    if (stand) {
        std::this_thread::sleep_for(settle);
        program.peak_mb.push_back(peak_resident_mb(running.pid()));
        const long before = cpu_ticks(running.pid());
        std::this_thread::sleep_for(idle_window);
        const long used = cpu_ticks(running.pid()) - before;
        const double seconds = std::chrono::duration<double>(idle_window).count();
        program.idle_percent.push_back(static_cast<double>(used) / (seconds * ::sysconf(_SC_CLK_TCK)) * 100.0);
    }
    display.ask_to_close(*window);
    running.wait_for_exit(patience);
    return true;
}

void print_row(const std::string_view figure, const double game, const double bare, const std::string_view unit) {
    std::printf("%-44s %9.1f %-3s %9.1f %-3s %6.2fx\n", std::string(figure).c_str(), game, std::string(unit).c_str(),
                bare, std::string(unit).c_str(), bare > 0.0 ? game / bare : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
    int starts = 7;
    int stands = 3;
    Program game;
    game.path = TINSEL_PROGRAM;
    game.title = "Tinsel & Solder";
    game.game = true;
    Program bare;
    bare.path = BARE_WINDOW_PROGRAM;
    bare.title = "Bare window";
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view option = argv[i];
        if (option == "--starts") {
            starts = std::max(1, std::stoi(argv[i + 1]));
        } else if (option == "--stands") {
            stands = std::stoi(argv[i + 1]);
        } else if (option == "--game") {
            game.path = fs::absolute(argv[i + 1]);
        } else {
            std::cerr << "usage: program_timing [--starts N] [--stands N] [--game PROGRAM]\n";
            return 2;
        }
    }

    XServer display;
    const Picture night(fs::path(TINSEL_ASSETS) / "sprites/bg_night.png");
    for (int round = 0; round < starts; ++round) {
        // The last rounds stand, once the files are warm; each round swaps who goes first, so
        // that neither always follows the other.
        const bool stand = round >= starts - stands;
        Program& first = round % 2 == 0 ? game : bare;
        Program& second = round % 2 == 0 ? bare : game;
        if (!time_one_start(display, night, first, stand) || !time_one_start(display, night, second, stand)) return 1;
    }

    std::printf("%d starts of each, alternated; medians\n", starts);
    std::printf("%-44s %13s %13s %7s\n", "", "game", "bare window", "ratio");
    print_row("start to the first drawn frame", median(game.first_frame_ms), median(bare.first_frame_ms), "ms");
    for (const Program* program : {&game, &bare}) {
        std::printf("  %s, each start:", program->title.c_str());
        for (const double ms : program->first_frame_ms) std::printf(" %.0f", ms);
        std::printf(" ms\n");
    }
    std::printf("%-44s %9.1f ms\n", "start to the main menu's picture", median(game.menu_picture_ms));
    if (stands > 0) {
        print_row("peak resident memory after 5 s on the menu", median(game.peak_mb), median(bare.peak_mb), "MB");
        print_row("idle CPU over 10 s on the menu", median(game.idle_percent), median(bare.idle_percent), "%");
    }
}
