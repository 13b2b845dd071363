/*
 * Checks the game's own story against a table of what each scene should hold. The GameApp fixture
 * provides a SceneManager that already holds the scenes. Each scene is spawned through load_scene
 * with a command batch, which is applied before its entities are inspected. Its Weldable entities
 * are then sorted into those counted, those already welded and the Pending ones. A separate test
 * walks the story's Repeat elements and checks that each one repeats a goal-point part once per
 * point.
 */
#include "src/main/script.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/assets/asset_server.hpp"
#include "framework/assets/assets.hpp"
#include "framework/ecs/commands.hpp"
#include "framework/render/mesh.hpp"
#include "src/interactable/cable.hpp"
#include "src/interactable/components.hpp"
#include "src/scene_manager/components.hpp"
#include "src/scene_manager/elements.hpp"
#include "src/scene_manager/scene_manager.hpp"
#include "tests/game/game_app.hpp"

namespace game {

namespace {

using interactable::Weldable;
using scene_manager::Pending;
using scene_manager::SceneManager;

// What one scene holds: its flag, its elements, and of its weldable entities those that count
// when it is spawned, those of them already in place, and the hidden ones revealed later.
struct Expected {
    bool auto_advance;
    std::size_t elements;
    // Weldable entities without Pending, welded or not.
    std::size_t counted;
    // Those of the counted ones that spawn already welded.
    std::size_t in_place;
    // Weldable entities spawned with Pending, which are left out of counted.
    std::size_t revealed;
};

// One row per scene in story order; the size check below ties the row count to the number of
// scenes.
constexpr Expected script[] = {
    {true, 3, 3, 0, 0},    {true, 4, 1, 0, 0},  {true, 2, 17, 0, 0}, {true, 3, 3, 0, 0},  {false, 9, 27, 0, 0},
    {true, 4, 2, 0, 0},    {true, 2, 2, 0, 0},  {true, 4, 9, 0, 0},  {true, 3, 8, 0, 0},  {true, 6, 6, 0, 0},
    {true, 2, 2, 0, 0},    {true, 7, 3, 1, 0},  {true, 6, 5, 0, 0},  {true, 6, 45, 0, 0}, {false, 11, 28, 0, 1},
    {false, 16, 21, 0, 3}, {true, 1, 1, 0, 0},  {true, 2, 10, 0, 0}, {true, 2, 15, 0, 0}, {false, 2, 3, 0, 0},
    {true, 2, 4, 0, 0},    {true, 2, 13, 0, 0}, {true, 2, 5, 0, 0},  {true, 2, 3, 0, 0},  {true, 2, 7, 0, 0},
    {true, 2, 3, 0, 0},    {false, 2, 4, 0, 0}, {true, 1, 1, 0, 0},
};

class Script : public test_support::GameApp {};

// Each scene spawned as the game spawns it, its weldable entities counted.
TEST_F(Script, EverySceneSpawnsWhatItsPuzzleCounts) {
    SceneManager& manager = resource<SceneManager>();
    ASSERT_EQ(manager.scenes.size(), std::size(script));
    for (std::size_t index = 0; index < std::size(script); ++index) {
        SCOPED_TRACE("scene " + std::to_string(index));
        const Expected& expected = script[index];
        EXPECT_EQ(manager.scenes[index].auto_advance, expected.auto_advance);
        EXPECT_EQ(manager.scenes[index].elements.size(), expected.elements);

        // A fresh batch per scene. Applying it replaces the previously loaded scene's entities, so
        // each pass sees only its own scene in manager.spawned.
        fw::Commands commands(app.world());
        scene_manager::load_scene(manager, index, commands, resource<fw::AssetServer>(),
                                  resource<fw::Assets<fw::Mesh>>(),
                                  resource<fw::Assets<interactable::cable::CableMat>>());
        app.world().apply_commands();

        // The flag and element count are copied from the expected row so that only the three
        // tallies are compared.
        Expected found{expected.auto_advance, expected.elements, 0, 0, 0};
        for (const fw::Entity entity : manager.spawned) {
            const Weldable* weldable = app.world().get<Weldable>(entity);
            if (!weldable) continue;
            // A pending entity is tallied as revealed only, even if it is welded.
            if (app.world().has<Pending>(entity)) {
                ++found.revealed;
                continue;
            }
            ++found.counted;
            if (weldable->welded) ++found.in_place;
        }
        EXPECT_EQ(found.counted, expected.counted);
        EXPECT_EQ(found.in_place, expected.in_place);
        EXPECT_EQ(found.revealed, expected.revealed);
    }
}

// Each repeated part has a goal point of its own.
TEST(ScriptRepeats, EveryRepeatMakesOneCopyPerGoalPoint) {
    std::size_t repeats = 0;
    const std::vector<scene_manager::Scene> scenes = story();
    for (std::size_t index = 0; index < scenes.size(); ++index) {
        for (const auto& element : scenes[index].elements) {
            // dynamic_cast yields null for any other element kind, and those are skipped.
            const auto* repeat = dynamic_cast<const scene_manager::Repeat*>(element.get());
            if (!repeat) continue;
            ++repeats;
            const auto* part = dynamic_cast<const scene_manager::MultiTargetPart*>(repeat->element.get());
            const auto* slot = dynamic_cast<const scene_manager::ConnectionMultiTargetPart*>(repeat->element.get());
            // Stops the test at the first repeat whose template has no goal points, because the
            // next line reads points through whichever pointer is non-null.
            ASSERT_TRUE(part || slot) << "scene " << index << " repeats a part without goal points";
            const std::size_t points = part ? part->multi_target.points.size() : slot->multi_target.points.size();
            EXPECT_EQ(repeat->count, points) << "scene " << index;
        }
    }
    // Three in the memory module, five in the graphics card, four in the motherboard.
    EXPECT_EQ(repeats, 12u);
}

}  // namespace

}  // namespace game
