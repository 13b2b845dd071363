// The story from New Game to THE END and back to the main menu, played by input events
// alone, with the save files checked along the way; then a second run with Weld and Unweld
// rebound in the controls menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "framework/core/transform.hpp"
#include "framework/ecs/query.hpp"
#include "framework/input/key_code.hpp"
#include "framework/input/mouse.hpp"
#include "src/engine/input_handler.hpp"
#include "src/interactable/components.hpp"
#include "src/interactable/dragable.hpp"
#include "src/scene_manager/components.hpp"
#include "src/scene_manager/scene_manager.hpp"
#include "tests/e2e/whole_game.hpp"

namespace game::test_support {

namespace {

using engine::input_handler::Action;
using engine::input_handler::Binding;
using engine::input_handler::index_of;
using engine::input_handler::InputMap;
using engine::input_handler::KeyboardBinding;
using engine::input_handler::MouseBinding;
using interactable::MultiTarget;
using interactable::Target;
using interactable::Weldable;
using menu::MenuKind;

constexpr std::size_t scene_count = 28;
const std::set<std::uint64_t> puzzles = {4, 14, 15};
const std::set<std::uint64_t> waiting = {4, 14, 15, 19, 26};
// Long enough for any scene change to take effect.
constexpr int change_frames = 10;

class Playthrough : public WholeGame {
protected:
    std::optional<Bytes> progress() { return read_file("progress.sav"); }

    // Steps frames until the scene or the menu changes from what it is; false if neither does.
    bool moves_on() {
        const std::uint64_t from = player.scene();
        for (int i = 0; i < change_frames; ++i) {
            player.frame();
            if (player.scene() != from || player.menu()) return true;
        }
        return false;
    }

    // The loose puzzle part, not a line that snaps, whose goal lies lowest: clear of the
    // blueprint above the board, so that it shows, and the cursor picks it, once welded.
    fw::Entity lowest_loose_part() {
        std::optional<fw::Entity> lowest;
        float lowest_y = 0.0f;
        for (const fw::Entity item : player.loose_items()) {
            if (!app.world().has<Target>(item) && !app.world().has<MultiTarget>(item)) continue;
            const float y = player.goals_of(item).front().y;
            if (lowest && lowest_y <= y) continue;
            lowest = item;
            lowest_y = y;
        }
        if (!lowest) throw std::runtime_error("no loose part");
        return *lowest;
    }

    // Every goal part of the scene welded onto its goal; the like parts each on a goal of its own.
    void expect_parts_on_goals() {
        std::size_t parts = 0;
        for (auto [weldable, target, at] :
             fw::Query<const Weldable, const Target, const fw::Transform, fw::Without<scene_manager::Pending>>(
                 app.world())) {
            ++parts;
            EXPECT_TRUE(weldable.welded);
            EXPECT_LE(glm::distance(glm::vec2(at.translation), target.point), 2.0f);
        }
        std::vector<glm::vec2> used;
        for (auto [weldable, goals, at] :
             fw::Query<const Weldable, const MultiTarget, const fw::Transform, fw::Without<scene_manager::Pending>>(
                 app.world())) {
            ++parts;
            EXPECT_TRUE(weldable.welded);
            const glm::vec2 here(at.translation);
            const auto on =
                std::ranges::find_if(goals.points, [&](glm::vec2 p) { return glm::distance(p, here) < 0.01f; });
            ASSERT_NE(on, goals.points.end()) << "a part off its goals at " << here.x << ", " << here.y;
            EXPECT_EQ(std::ranges::count(used, *on), 0) << "two parts on one goal";
            used.push_back(*on);
        }
        EXPECT_GT(parts, 0u);
    }

    // Plays the scene being shown to its end and moves on, checking what the score shows
    // where the scene waits.
    void play_scene() {
        const std::uint64_t index = player.scene();
        SCOPED_TRACE("scene " + std::to_string(index));
        player.settle();
        ASSERT_TRUE(player.place_all()) << player.failure;
        if (!waiting.contains(index)) {
            // It moves on in the frame after its last item is placed, often while the hand still moves.
            const bool moved = player.scene() != index || player.menu();
            ASSERT_TRUE(moved || moves_on()) << "a finished scene that should move on by itself stays";
            return;
        }
        ASSERT_EQ(player.scene(), index) << "a scene that waits for the next-scene key moved on";
        player.frames(change_frames);
        ASSERT_EQ(player.scene(), index) << "a scene that waits for the next-scene key moved on";
        const std::vector<std::string> score = player.score();
        ASSERT_EQ(score.size(), 2u);
        EXPECT_EQ(score[0], puzzles.contains(index) ? "accuracy\n100%\n" : "");
        EXPECT_EQ(score[1], "press space\n to continue");
        if (puzzles.contains(index)) expect_parts_on_goals();
        player.tap(Action::NextLevel);
        ASSERT_TRUE(player.scene() != index || player.menu() || moves_on()) << "the next-scene key does not move on";
    }
};

TEST_F(Playthrough, NewGameToTheEndAndBackToTheMainMenuThenContinueResumesFromTheFile) {
    ASSERT_EQ(player.menu(), MenuKind::Main);
    ASSERT_EQ(progress(), std::nullopt);

    player.choose_line(new_game_line);
    ASSERT_EQ(player.menu(), std::nullopt);
    ASSERT_EQ(player.scene(), 0u);
    EXPECT_EQ(progress(), Bytes{0});

    for (std::uint64_t index = 0; index + 1 < scene_count; ++index) {
        ASSERT_EQ(player.scene(), index);
        ASSERT_NO_FATAL_FAILURE(play_scene());
        ASSERT_EQ(player.menu(), std::nullopt);
        ASSERT_EQ(player.scene(), index + 1);
        // The index of the scene entered, never more than 25.
        EXPECT_EQ(progress(), Bytes{static_cast<std::uint8_t>(std::min<std::uint64_t>(index + 1, 25))});
    }

    ASSERT_NO_FATAL_FAILURE(play_scene());
    EXPECT_EQ(player.menu(), MenuKind::Main);
    EXPECT_EQ(player.scene(), 0u);
    EXPECT_TRUE(app.world().resource<scene_manager::SceneManager>()->spawned.empty());
    EXPECT_EQ(progress(), Bytes{25});

    player.frames(2);
    player.choose_line(continue_line);
    EXPECT_EQ(player.menu(), std::nullopt);
    EXPECT_EQ(player.scene(), 25u);
    EXPECT_FALSE(player.loose_items().empty());
    EXPECT_EQ(progress(), Bytes{25});
}

// Leaving a scene half played for the main menu and choosing Continue starts that scene
// again from its start, from the index the file holds.
TEST_F(Playthrough, ContinueAfterTheMainMenuRestartsTheSceneTheFileNames) {
    player.choose_line(new_game_line);
    for (int i = 0; i < 4; ++i) ASSERT_NO_FATAL_FAILURE(play_scene());
    ASSERT_EQ(player.scene(), 4u);
    player.settle();
    const std::size_t loose = player.loose_items().size();
    const fw::Entity part = lowest_loose_part();
    const std::optional<glm::vec2> grip = player.grab(part);
    ASSERT_TRUE(grip);
    player.carry(*grip, player.goals_of(part).front());
    player.tap(Action::Weld);
    player.release(Action::PickUp);
    ASSERT_EQ(player.loose_items().size(), loose - 1);

    player.tap(Action::Menu);
    player.frames(2);
    ASSERT_EQ(player.menu(), MenuKind::Pause);
    player.choose_line(main_menu_line);
    ASSERT_EQ(player.menu(), MenuKind::Main);
    EXPECT_FALSE(app.world().contains(part));

    player.choose_line(continue_line);
    EXPECT_EQ(player.scene(), 4u);
    EXPECT_EQ(progress(), Bytes{4});
    player.settle();
    EXPECT_EQ(player.loose_items().size(), loose);
}

// Weld on X and Unweld on U, saved from the controls menu: the puzzle plays on the new keys,
// the old inputs do nothing, and the next start reads them back from "binds.sav".
TEST_F(Playthrough, WeldAndUnweldReboundInTheControlsMenuPlayAPuzzleAndLoadAtTheNextStart) {
    player.choose_line(controls_line);
    ASSERT_EQ(player.menu(), MenuKind::Control);
    const Binding x = KeyboardBinding{fw::KeyCode::X};
    const Binding u = KeyboardBinding{fw::KeyCode::U};
    player.choose_line(control_line(index_of(Action::Weld)));
    player.tap_input(x);
    player.choose_line(control_line(index_of(Action::Unweld)));
    player.tap_input(u);
    player.choose_line(control_line(8));
    ASSERT_EQ(player.menu(), MenuKind::Pause);
    const InputMap rebound = *app.world().resource<InputMap>();
    EXPECT_EQ(rebound.bindings[index_of(Action::Weld)], x);
    EXPECT_EQ(rebound.bindings[index_of(Action::Unweld)], u);
    const std::optional<Bytes> saved = read_file("binds.sav");
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->size(), 112u);

    player.choose_line(main_menu_line);
    ASSERT_EQ(player.menu(), MenuKind::Main);
    player.choose_line(new_game_line);
    for (int i = 0; i < 4; ++i) ASSERT_NO_FATAL_FAILURE(play_scene());
    ASSERT_EQ(player.scene(), 4u);
    player.settle();
    // The line first, as it lies over the board.
    for (const fw::Entity item : player.loose_items()) {
        if (!app.world().has<interactable::Connect>(item)) continue;
        ASSERT_EQ(player.place(item), Player::Placement::Placed);
    }

    // A part onto its goal: the right button, Weld's old input, does nothing now.
    const fw::Entity part = lowest_loose_part();
    const std::optional<glm::vec2> grip = player.grab(part);
    ASSERT_TRUE(grip);
    player.carry(*grip, player.goals_of(part).front());
    const auto welded = [&] { return app.world().get<Weldable>(part)->welded; };
    player.tap_input(MouseBinding{{fw::MouseButtonKind::Right, 0}});
    EXPECT_FALSE(welded());
    player.tap_input(x);
    EXPECT_TRUE(welded());
    player.release(Action::PickUp);

    // Z, Unweld's old key, leaves it; U frees it.
    player.tap_input(KeyboardBinding{fw::KeyCode::Z});
    EXPECT_TRUE(welded());
    player.tap_input(u);
    EXPECT_FALSE(welded());

    ASSERT_NO_FATAL_FAILURE(play_scene());
    EXPECT_EQ(player.scene(), 5u);

    fw::App next;
    CapturedOutput printed;
    assemble_headless(next);
    next.update(fw::Duration::zero());
    EXPECT_EQ(printed.text(), "");
    EXPECT_EQ(next.world().resource<InputMap>()->bindings, rebound.bindings);
}

}  // namespace

}  // namespace game::test_support
