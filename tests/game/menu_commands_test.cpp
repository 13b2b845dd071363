/*
 * Tests what each line of the main and pause menus does when clicked: Continue, New Game,
 * Controls, Resume, Main Menu and Save and Quit. The tests check the spawned scene marks, the
 * current menu, the menu entities and the save files in a fresh working directory. They also show
 * that a release only counts over a line of a menu whose text already exists, and that a fifth
 * line stops the program.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "src/save.hpp"
#include "tests/game/menu_app.hpp"

namespace menu::test {

namespace {

using fw::ButtonState;
using fw::KeyCode;
using Scenes = std::vector<std::size_t>;

// The heights of the four lines of the main and pause menus, top to bottom.
constexpr float row_y[] = {75, 25, -25, -75};

// `dir` is declared before `game`, so the directory is entered before the app is built and is left
// only after the app is destroyed.
class MenuCommands : public ::testing::Test {
protected:
    // The first frame runs the start-up system, which opens the main menu.
    MenuCommands() { game.frame(); }

    // From the main menu into scene `progress` by Continue, then into the pause menu.
    void play_and_pause(std::uint8_t progress) {
        // The progress file is a single byte, the index of the saved scene.
        WorkingDirectory::write("progress.sav", {progress});
        game.choose(row_y[0]);
        game.pause();
        ASSERT_EQ(game.current(), MenuKind::Pause);
    }

    WorkingDirectory dir;
    MenuGame game;
};

TEST_F(MenuCommands, ContinueStartsTheSavedSceneOrTheFirst) {
    struct Case {
        std::optional<Bytes> file;  // none: no progress file
        std::size_t scene;
    };
    // Only the first byte counts, so {7, 3} gives scene 7. Scene 27 is the last of 28, so 28, 255
    // and an empty file all fall back to scene 0.
    const Case cases[] = {
        {Bytes{12}, 12}, {Bytes{7, 3}, 7}, {Bytes{}, 0},    {std::nullopt, 0},
        {Bytes{27}, 27}, {Bytes{28}, 0},   {Bytes{255}, 0},
    };
    for (const Case& c : cases) {
        // `fresh` is built before `continued` for the same reason `dir` comes before `game`.
        const WorkingDirectory fresh;
        if (c.file) WorkingDirectory::write("progress.sav", *c.file);
        MenuGame continued;
        continued.frame();
        // The click closes the menu and spawns the scene in the same frame.
        continued.click_at(row_y[0]);
        EXPECT_EQ(continued.current(), std::nullopt);
        EXPECT_EQ(continued.marked_scenes(), Scenes{c.scene}) << "scene " << c.scene;
        EXPECT_EQ(continued.scenes().current, c.scene);
        // The main menu's entities are gone only from the next frame on.
        continued.frame();
        EXPECT_EQ(continued.count<MainMenu>(), 0u);
        if (c.file) {
            EXPECT_EQ(WorkingDirectory::read("progress.sav"), *c.file) << "Continue writes nothing";
        } else {
            EXPECT_TRUE(fresh.listing().empty()) << "Continue writes nothing";
        }
    }
}

TEST_F(MenuCommands, NewGameStartsTheFirstSceneAndSavesIt) {
    WorkingDirectory::write("progress.sav", {20});
    game.click_at(row_y[1]);
    EXPECT_EQ(game.marked_scenes(), Scenes{0});
    EXPECT_EQ(game.current(), std::nullopt);
    // New Game overwrites the saved 20 with scene 0.
    EXPECT_EQ(WorkingDirectory::read("progress.sav"), Bytes{0});
}

TEST_F(MenuCommands, OnlyAReleaseOverALineActsAndOnlyOnce) {
    // Pressed and held over Continue: nothing yet.
    game.cursor_at(row_y[0]);
    game.left(ButtonState::Pressed);
    game.frames(3);
    EXPECT_EQ(game.current(), MenuKind::Main);
    // Released above the menu, at any x: still nothing.
    game.cursor_at(100.5f);
    game.left(ButtonState::Released);
    game.frame();
    EXPECT_EQ(game.current(), MenuKind::Main);
    EXPECT_TRUE(game.marked_scenes().empty());
    // Pressed off the menu, released over New Game: the line under the release counts.
    game.left(ButtonState::Pressed);
    game.frame();
    game.cursor_at(row_y[1]);
    game.left(ButtonState::Released);
    // After three more frames there is still a single mark, so the release acted only once.
    game.frames(3);
    EXPECT_EQ(game.marked_scenes(), Scenes{0});
    EXPECT_EQ(game.current(), std::nullopt);
}

TEST_F(MenuCommands, AReleaseInTheFrameAMenuOpensDoesNothing) {
    // `opening` has run no frame yet, so this click comes in the frame that first opens the main
    // menu.
    MenuGame opening;
    opening.click_at(row_y[3]);
    EXPECT_FALSE(opening.app.exit_requested()) << "the main menu's text did not exist yet";
    // The pause menu, opened by the key in the frame of a release over Resume.
    WorkingDirectory::write("progress.sav", {3});
    game.choose(row_y[0]);
    game.cursor_at(row_y[0]);
    // Escape and the click over Resume's row both land in one frame.
    game.key(KeyCode::Escape, ButtonState::Pressed);
    game.left(ButtonState::Pressed);
    game.left(ButtonState::Released);
    game.frame();
    EXPECT_EQ(game.current(), MenuKind::Pause);
    game.frame();
    EXPECT_EQ(game.current(), MenuKind::Pause);
}

TEST_F(MenuCommands, ControlsOpensTheControlsMenuFromEitherMenu) {
    game.choose(row_y[2]);
    EXPECT_EQ(game.current(), MenuKind::Control);
    // The ControlMenu marker sits on two entities.
    EXPECT_EQ(game.count<ControlMenu>(), 2u);
    EXPECT_EQ(game.count<MainMenu>(), 0u);

    MenuGame paused;
    paused.frame();
    // Clearing the menu stands for being in play, which is where the pause key works.
    paused.current().reset();
    paused.pause();
    paused.choose(row_y[2]);
    EXPECT_EQ(paused.current(), MenuKind::Control);
    EXPECT_EQ(paused.count<PauseMenu>(), 0u);
}

TEST_F(MenuCommands, ResumeLeavesTheSceneWhereItStood) {
    play_and_pause(4);
    const std::vector<fw::Entity> spawned = game.scenes().spawned;
    game.choose(row_y[0]);
    EXPECT_EQ(game.current(), std::nullopt);
    EXPECT_EQ(game.count<PauseMenu>(), 0u);
    EXPECT_EQ(game.scenes().spawned, spawned);
    EXPECT_EQ(game.marked_scenes(), Scenes{4});
}

TEST_F(MenuCommands, MainMenuClearsTheSceneAndContinueRestartsTheSavedOne) {
    play_and_pause(5);
    const std::vector<fw::Entity> first_run = game.scenes().spawned;
    game.choose(row_y[1]);
    EXPECT_EQ(game.current(), MenuKind::Main);
    EXPECT_TRUE(game.marked_scenes().empty());
    EXPECT_TRUE(game.scenes().spawned.empty());
    // Leaving for the main menu keeps the scene index, which is why Continue restarts scene 5.
    EXPECT_EQ(game.scenes().current, 5u) << "the index stays";
    EXPECT_EQ(game.count<MainMenu>(), 2u);
    EXPECT_EQ(game.count<PauseMenu>(), 0u);

    game.choose(row_y[0]);
    EXPECT_EQ(game.marked_scenes(), Scenes{5});
    ASSERT_EQ(game.scenes().spawned.size(), 1u);
    // Spawning afresh gives new entity ids, so the list differs from the first run.
    EXPECT_NE(game.scenes().spawned, first_run) << "spawned afresh";
}

TEST_F(MenuCommands, SaveAndQuitEndsTheRunWritingNothing) {
    game.click_at(row_y[3]);
    EXPECT_TRUE(game.app.exit_requested());
    EXPECT_TRUE(dir.listing().empty());

    play_and_pause(9);
    // Saving first gives a binds file to compare after the quit.
    save::save_binds(game.map());
    const Bytes binds = WorkingDirectory::read("binds.sav");
    game.click_at(row_y[3]);
    EXPECT_TRUE(game.app.exit_requested());
    EXPECT_EQ(WorkingDirectory::read("progress.sav"), Bytes{9});
    EXPECT_EQ(WorkingDirectory::read("binds.sav"), binds);
}

TEST_F(MenuCommands, ALineBeyondTheFourthStopsTheProgram) {
    // The "threadsafe" style runs each death statement in a freshly started process rather than in
    // a fork of this one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto add_fifth_line = [](MenuGame& menus, auto marker) {
        using Marker = decltype(marker);
        fw::Query<fw::Text, fw::With<Marker>>(menus.app.world())
            .single()
            .sections.push_back({.value = "Extra\n", .font_size = 50});
    };
    // Five lines of 50 put the fifth between -75 and -125.
    add_fifth_line(game, MainMenu{});
    EXPECT_DEATH(game.click_at(-100), "menu index has escaped bounds");

    MenuGame paused;
    paused.frame();
    paused.current().reset();
    paused.pause();
    add_fifth_line(paused, PauseMenu{});
    EXPECT_DEATH(paused.click_at(-100), "menu index has escaped bounds");
}

}  // namespace

}  // namespace menu::test
