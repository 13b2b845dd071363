// The game's own program on a real X display: it opens on the main menu, a click pushed
// through the X server starts the story, and it ends cleanly when its window is closed or
// Save and Quit is chosen. Input goes in as X events from xdotool, as a user's would; the
// screen is read back from the X server.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/picture.hpp"
#include "tests/support/running_game.hpp"
#include "tests/support/working_folder.hpp"
#include "tests/support/x_server.hpp"

namespace game::program_test {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using test_support::Bytes;
using test_support::near;
using test_support::Picture;
using test_support::read_file;
using test_support::Rgb;
using test_support::run;
using test_support::RunningGame;
using test_support::wait_for_game_window;
using test_support::WindowId;
using test_support::WorkingFolder;
using test_support::XServer;

constexpr int width = 1280;
constexpr int height = 720;
// Slow starts (the sanitizer build on a software renderer) get this long to show a frame.
constexpr auto patience = std::chrono::seconds(60);

// The pointer to the world point of the game, through xdotool.
std::vector<std::string> move(const WindowId window, const int x, const int y) {
    return {"mousemove", "--window", std::to_string(window), std::to_string(640 + x), std::to_string(360 - y)};
}
const std::vector<std::string> press = {"mousedown", "1"};
const std::vector<std::string> release = {"mouseup", "1"};

// Steps of the pointer and its left button through xdotool, with pauses between them so
// that each lands in a frame of its own.
void pointer(std::initializer_list<std::vector<std::string>> steps) {
    std::vector<std::string> command = {"xdotool"};
    for (const std::vector<std::string>& step : steps) {
        command.insert(command.end(), step.begin(), step.end());
        command.insert(command.end(), {"sleep", "0.3"});
    }
    ASSERT_EQ(run(command), 0) << "xdotool failed";
}

// Whether the sanitizers reported anything.
bool sanitizer_report(const std::string& output) {
    return output.find("ERROR: AddressSanitizer") != std::string::npos ||
           output.find("ERROR: LeakSanitizer") != std::string::npos ||
           output.find("runtime error:") != std::string::npos;
}

class TheProgram : public ::testing::Test {
protected:
    // Waits until the screen shows what `shows` looks for, re-reading it; the last screen read.
    std::vector<Rgb> wait_for_screen(const WindowId window, const std::function<bool(const std::vector<Rgb>&)>& shows) {
        const auto deadline = Clock::now() + patience;
        std::vector<Rgb> screen = display.pixels(window, width, height);
        while (!shows(screen) && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            screen = display.pixels(window, width, height);
        }
        return screen;
    }

    // The main menu once its picture and font have arrived, with the pointer away from its lines.
    void expect_main_menu(const WindowId window) {
        pointer({move(window, -560, 300)});
        EXPECT_EQ(main_menu_mismatch(wait_for_screen(window, main_menu_shown)), "");
    }

    // The main menu: the night picture everywhere but on the four lines and the score corner,
    // and black text on each of the four lines.
    static bool main_menu_shown(const std::vector<Rgb>& screen) { return main_menu_mismatch(screen).empty(); }
    static std::string main_menu_mismatch(const std::vector<Rgb>& screen) {
        static const Picture night(fs::path(TINSEL_ASSETS) / "sprites/bg_night.png");
        // The picture's centre lies 100 above the window's, so its row 200 is the window's top.
        const int top = night.height / 2 + 100 - height / 2;
        const auto in_lines = [](const int x, const int y) { return x >= 340 && x < 940 && y >= 255 && y < 465; };
        const auto in_corner = [](const int x, const int y) { return x >= 880 && y >= 640; };
        int text_rows[4] = {};
        for (int y = 0; y < height; ++y) {
            int dark_in_row = 0;
            for (int x = 0; x < width; ++x) {
                const Rgb shown = screen[static_cast<std::size_t>(y) * width + x];
                if (in_corner(x, y)) continue;
                if (in_lines(x, y)) {
                    dark_in_row += shown.r + shown.g + shown.b < 60 && !near(shown, night.at(x, y + top));
                    continue;
                }
                if (!near(shown, night.at(x, y + top))) {
                    return "the picture differs at " + std::to_string(x) + ", " + std::to_string(y);
                }
            }
            // Line k spans world heights 100 - 50k down to 50 - 50k.
            if (dark_in_row > 0 && y >= 260 && y < 460) ++text_rows[(y - 260) / 50];
        }
        for (int k = 0; k < 4; ++k) {
            if (text_rows[k] < 10) return "line " + std::to_string(k) + " shows no text";
        }
        return {};
    }

    // The first line's carrier lies above the dialogue box, centred at (0, -150); its edges
    // show the carrier's picture, its middle the words.
    static bool first_line_shown(const std::vector<Rgb>& screen) {
        static const Picture carrier(fs::path(TINSEL_ASSETS) / "sprites/blank.png");
        const int left = 640 - carrier.width / 2;
        const int top = 510 - carrier.height / 2;
        for (int y = 0; y < carrier.height; ++y) {
            if (y >= 20 && y < carrier.height - 20) continue;
            for (int x = 0; x < carrier.width; ++x) {
                if (carrier.opaque(x, y) &&
                    !near(screen[static_cast<std::size_t>(top + y) * width + left + x], carrier.at(x, y))) {
                    return false;
                }
            }
        }
        return true;
    }

    // The program, playing on the given sound drivers.
    RunningGame start(const std::string& sound_drivers) {
        return RunningGame(TINSEL_PROGRAM, folder.path(), {"ALSOFT_DRIVERS=" + sound_drivers});
    }

    std::optional<WindowId> wait_for_window() { return wait_for_game_window(display, patience); }

    // Expects `program` to end of itself with status 0 and no sanitizer report.
    void expect_clean_exit(RunningGame& program) {
        EXPECT_EQ(program.wait_for_exit(patience), std::optional(0)) << program.output();
        EXPECT_FALSE(sanitizer_report(program.output())) << program.output();
    }

    WorkingFolder folder;
    XServer display;
};

TEST_F(TheProgram, OpensOnTheMainMenuStartsTheStoryOnAClickAndEndsWhenItsWindowIsClosed) {
    RunningGame program = start("null");
    const std::optional<WindowId> window = wait_for_window();
    ASSERT_TRUE(window) << "no window shown; the program said:\n" << program.output();
    ASSERT_NO_FATAL_FAILURE(expect_main_menu(*window));

    pointer({move(*window, -60, 25), press, release});
    EXPECT_TRUE(first_line_shown(wait_for_screen(*window, first_line_shown))) << "scene 0 does not show its first line";
    EXPECT_EQ(read_file(folder.path() / "progress.sav"), Bytes{0});

    display.ask_to_close(*window);
    expect_clean_exit(program);
}

// While a line is dragged round, each frame reaches the screen only where it changed; what the
// screen then shows is what a whole frame shows, as drawn when another window has passed over.
TEST_F(TheProgram, ALineDraggedRoundLeavesTheScreenAsAWholeFrameDrawsIt) {
    RunningGame program = start("null");
    const std::optional<WindowId> window = wait_for_window();
    ASSERT_TRUE(window) << program.output();
    ASSERT_NO_FATAL_FAILURE(expect_main_menu(*window));

    pointer({move(*window, -60, 25), press, release});
    const std::vector<Rgb> first_line = wait_for_screen(*window, first_line_shown);
    ASSERT_TRUE(first_line_shown(first_line)) << "scene 0 does not show its first line";
    pointer({move(*window, 0, -150), press, move(*window, -120, -60), move(*window, 200, 40), move(*window, 230, 20),
             move(*window, -300, 150)});
    const std::vector<Rgb> dragged = display.pixels(*window, width, height);
    EXPECT_NE(dragged, first_line) << "the line was not dragged";

    display.pass_over(*window);
    const auto redrawn = wait_for_screen(*window, [&](const std::vector<Rgb>& screen) { return screen == dragged; });
    EXPECT_TRUE(redrawn == dragged) << "the frames shown while dragging differ from the whole frame";
    pointer({release});

    display.ask_to_close(*window);
    expect_clean_exit(program);
}

TEST_F(TheProgram, EndsOnSaveAndQuitWritingNothing) {
    RunningGame program = start("null");
    const std::optional<WindowId> window = wait_for_window();
    ASSERT_TRUE(window) << program.output();
    ASSERT_NO_FATAL_FAILURE(expect_main_menu(*window));

    pointer({move(*window, -60, -75), press, release});
    expect_clean_exit(program);
    EXPECT_FALSE(fs::exists(folder.path() / "progress.sav"));
    EXPECT_FALSE(fs::exists(folder.path() / "binds.sav"));
}

// With no sound device to open, the program says so once and plays on in silence: scene 0
// played to its end by dragging its three lines into the box moves the story on.
TEST_F(TheProgram, WithoutASoundDevicePlaysSilently) {
    RunningGame program = start("no-such-driver");
    const std::optional<WindowId> window = wait_for_window();
    ASSERT_TRUE(window) << program.output();
    ASSERT_NO_FATAL_FAILURE(expect_main_menu(*window));

    pointer({move(*window, -60, 25), press, release});
    for (int line = 0; line < 3; ++line) {
        pointer({move(*window, 0, -150), press, move(*window, 0, -260), move(*window, 0, -390), release});
    }
    const auto deadline = Clock::now() + patience;
    while (read_file(folder.path() / "progress.sav") != Bytes{1} && Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(read_file(folder.path() / "progress.sav"), Bytes{1}) << "scene 0 did not end";

    display.ask_to_close(*window);
    EXPECT_EQ(program.wait_for_exit(patience), std::optional(0)) << program.output();
    const std::string output = program.output();
    std::size_t said = 0;
    for (std::size_t at = output.find("No sound"); at != std::string::npos; at = output.find("No sound", at + 1))
        ++said;
    EXPECT_EQ(said, 1u) << output;
    EXPECT_FALSE(sanitizer_report(output)) << output;
}

}  // namespace

}  // namespace game::program_test
