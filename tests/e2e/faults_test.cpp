// The game where things go wrong: killed while saving, in a folder it cannot write, with
// files of its assets missing or damaged.
#include <grp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "framework/assets/asset_server.hpp"
#include "src/engine/input_handler.hpp"
#include "src/save.hpp"
#include "tests/e2e/whole_game.hpp"
#include "tests/support/temp_dir.hpp"

namespace game::test_support {

namespace {

namespace fs = std::filesystem;
using engine::input_handler::Action;
using engine::input_handler::GamepadBinding;
using engine::input_handler::index_of;
using engine::input_handler::InputMap;
using engine::input_handler::KeyboardBinding;

// The user without rights to anything of root's, for checks that permission bits must stop.
constexpr uid_t nobody = 65534;

// Runs `body` in a child process, as `nobody` when this process is root, whom permission bits
// do not stop; true if the child ran to its end without a failed check.
bool in_child_without_root(const std::function<void()>& body) {
    std::cout.flush();
    const pid_t child = ::fork();
    if (child < 0) throw std::runtime_error("cannot fork");
    if (child == 0) {
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(nobody) != 0 || ::setuid(nobody) != 0)) {
            ::_exit(2);
        }
        // Changing the user hides the process's own /proc entries, where the program finds itself.
        ::prctl(PR_SET_DUMPABLE, 1);
        body();
        std::cout.flush();
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The game started on the assets in `assets`, New Game chosen and scene 0 played to its end.
struct SceneZeroPlayed {
    explicit SceneZeroPlayed(const fs::path& assets) {
        assemble_headless(app, assets);
        player.frame();
        player.settle();
        player.choose_line(new_game_line);
        EXPECT_EQ(player.scene(), 0u);
        EXPECT_TRUE(player.play_scene()) << player.failure;
        EXPECT_EQ(player.scene(), 1u);
    }

    fw::App app;
    Player player{app};
};

InputMap rebound_map() {
    InputMap map;
    map.bindings[index_of(Action::Weld)] = KeyboardBinding{fw::KeyCode::X};
    map.bindings[index_of(Action::Unweld)] = GamepadBinding{{3}, {fw::GamepadButtonKind::Other, 9}};
    return map;
}

// Both save files stay whole however a kill cuts into their writing: a child saves them in a
// loop and is killed at a random moment, again and again; each time "progress.sav" is one
// valid byte and "binds.sav" 112 bytes that read back as one of the two maps the child saves.
TEST(Faults, AKillAtAnyMomentOfSavingLeavesBothSaveFilesWhole) {
    const WorkingFolder folder;
    const InputMap maps[2] = {InputMap{}, rebound_map()};
    save::save_binds(maps[0]);
    save::save_progress(0);

    std::mt19937 random(18);
    std::uniform_int_distribution<int> microseconds(0, 20000);
    int cut_short = 0;
    for (int round = 0; round < 200; ++round) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (std::uint8_t i = 0;; ++i) {
                save::save_binds(maps[i % 2]);
                save::save_progress(i % 28);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(microseconds(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the saving child ended by itself";

        const std::optional<Bytes> progress = read_file("progress.sav");
        ASSERT_TRUE(progress) << "round " << round;
        ASSERT_EQ(progress->size(), 1u) << "round " << round;
        EXPECT_LE(progress->front(), 25) << "round " << round;

        const std::optional<Bytes> binds = read_file("binds.sav");
        ASSERT_TRUE(binds) << "round " << round;
        ASSERT_EQ(binds->size(), 112u) << "round " << round;
        InputMap read_back;
        read_back.bindings.fill(KeyboardBinding{fw::KeyCode::Cut});
        {
            const CapturedOutput printed;
            save::read_binds_file(read_back);
            EXPECT_EQ(printed.text(), "") << "round " << round;
        }
        EXPECT_TRUE(read_back.bindings == maps[0].bindings || read_back.bindings == maps[1].bindings)
            << "round " << round;

        // A file the kill left half written lies beside the real one, under a name of its own.
        cut_short += std::ranges::any_of(fs::directory_iterator(folder.path()), [](const fs::directory_entry& entry) {
            const std::string name = entry.path().filename();
            return name.starts_with("binds.sav.tmp") || name.starts_with("progress.sav.tmp");
        });
    }
    // Else no kill fell inside a save and the rounds showed nothing.
    EXPECT_GT(cut_short, 0);
}

// In a folder it may not write, the game plays on: New Game, a scene played to its end and
// the controls saved each print why the file could not be written, and nothing stops.
TEST(Faults, AReadOnlyWorkingFolderStillPlaysWithTheSaveFailuresReported) {
    const WorkingFolder folder;
    const fs::path assets = fw::default_assets_root();
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                       fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);

    const bool played = in_child_without_root([&] {
        const CapturedOutput printed;
        {
            SceneZeroPlayed game(assets);
            Player& player = game.player;
            player.tap(Action::Menu);
            player.frames(2);
            player.choose_line(controls_line);
            EXPECT_EQ(player.menu(), menu::MenuKind::Control);
            player.choose_line(control_line(8));
            EXPECT_EQ(player.menu(), menu::MenuKind::Pause);
        }
        EXPECT_EQ(printed.text(),
                  "failed to load binds\n"
                  "failed to save progress: Permission denied\n"
                  "failed to save progress: Permission denied\n"
                  "failed to save binds: Permission denied\n");
        EXPECT_TRUE(fs::is_empty(fs::current_path()));
    });
    EXPECT_TRUE(played);
}

// A copy of the assets with the main menu's picture, two pictures of scene 0, the dialogue
// box, a sound and the font gone, and another with them overwritten by noise: the game
// starts, says once per file that it failed, and scene 0 plays to its end all the same.
TEST(Faults, AssetsMissingOrDamagedStillStartAndPlaySceneZero) {
    const std::vector<std::string> damaged = {"sprites/bg_night.png",       "sprites/hey zelvi foreground.png",
                                              "sprites/hey zelvi door.png", "sprites/dialouge_box.png",
                                              "sounds/pickup.ogg",          "GeistMono-Regular.otf"};
    const std::function<void(const fs::path&)> damages[] = {
        [](const fs::path& file) { fs::remove(file); },
        [](const fs::path& file) {
            std::mt19937 noise(7);
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            for (int i = 0; i < 4096; ++i) out.put(static_cast<char>(noise()));
        },
    };
    for (const auto& damage : damages) {
        const fw::test_support::TempDir copy;
        fs::copy(fs::canonical(fw::default_assets_root()), copy.path(), fs::copy_options::recursive);
        for (const std::string& name : damaged) damage(copy.path() / name);

        const WorkingFolder folder;
        const CapturedOutput errors(std::cerr);
        {
            const SceneZeroPlayed game(copy.path());
            EXPECT_EQ(read_file("progress.sav"), Bytes{1});
        }
        std::istringstream lines(errors.text());
        std::vector<std::string> failed;
        for (std::string line; std::getline(lines, line);) {
            if (line.starts_with("failed to load ")) failed.push_back(line.substr(15, line.find(':') - 15));
        }
        std::ranges::sort(failed);
        std::vector<std::string> expected = damaged;
        std::ranges::sort(expected);
        EXPECT_EQ(failed, expected) << errors.text();
    }
}

}  // namespace

}  // namespace game::test_support
