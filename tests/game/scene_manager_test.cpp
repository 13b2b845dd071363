#include "src/scene_manager/scene_manager.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "src/main/next_level.hpp"
#include "src/scene_manager/cable_elements.hpp"
#include "src/scene_manager/components.hpp"
#include "src/scene_manager/elements.hpp"
#include "tests/game/scene_app.hpp"

namespace scene_test {

namespace {

using menu::MenuKind;
using scene_manager::Background;
using scene_manager::DialogueText;
using scene_manager::FinishEvent;
using scene_manager::LooseCable;
using scene_manager::PlacedSprite;
using scene_manager::Repeat;
using scene_manager::TargetPart;

// Scenes advanced by `next_level`, as the application assembles it.
class SceneAdvance : public SceneApp {
protected:
    SceneAdvance() {
        app.add_systems(fw::PreUpdate, game::next_level);
        frame(0.0);
        baseline = entity_count();
    }

    void play(std::vector<Scene> scenes) { manager().scenes = std::move(scenes); }

    // Whether every entity of `entities` is alive (true) or every one is gone (false).
    bool all_alive(const std::vector<fw::Entity>& entities) {
        for (const fw::Entity entity : entities) {
            if (!world().contains(entity)) return false;
        }
        return true;
    }
    bool none_alive(const std::vector<fw::Entity>& entities) {
        for (const fw::Entity entity : entities) {
            if (world().contains(entity)) return false;
        }
        return true;
    }

    // The paths of the preloaded pictures, in order.
    std::vector<std::string> preloaded_paths() {
        std::vector<std::string> paths;
        for (const auto& handle : manager().preloaded) paths.push_back(assets().path(handle.id()));
        return paths;
    }

    std::size_t baseline = 0;
};

// Three scenes that advance by themselves: two lines and a picture; the door; three parts,
// a string of lights and the table.
std::vector<Scene> three_auto_scenes() {
    return story(scene(true, DialogueText("You: Hi\nZelvi: Hey"), PlacedSprite({0, 200}, "sprites/hey zelvi.png")),
                 scene(true, PlacedSprite({4, 139}, "sprites/hey zelvi door.png")),
                 scene(true, Repeat(std::make_unique<TargetPart>("sprites/rom.png", glm::vec2(100, 121), 50.0f), 3),
                       LooseCable("sprites/lights.png", "sprites/lights end.png", 200, 500, 10, {{-64, 238}, 50},
                                  {{251, 107}, 50}),
                       Background("sprites/table.png")));
}

TEST_F(SceneAdvance, TheFirstElementOfANineElementSceneLiesInFront) {
    std::vector<Scene> scenes;
    scenes.push_back(Scene{.auto_advance = true});
    for (int i = 0; i < 9; ++i) {
        scenes[0].elements.push_back(std::make_unique<PlacedSprite>(glm::vec2(i, 0), "sprites/table.png"));
    }
    play(std::move(scenes));
    load(0);

    // Spawned from the last element to the first, at depths counting up from 0.
    ASSERT_EQ(manager().spawned.size(), 9u);
    for (std::size_t k = 0; k < 9; ++k) {
        const fw::Transform& placed = *get<fw::Transform>(manager().spawned[k]);
        EXPECT_EQ(placed.translation.x, static_cast<float>(8 - k)) << "spawned " << k;
        EXPECT_EQ(placed.translation.z, static_cast<float>(k)) << "spawned " << k;
    }
}

TEST_F(SceneAdvance, AFinishedSceneThatAdvancesByItselfIsReplacedInTheNextFrame) {
    play(three_auto_scenes());
    load(0);
    const std::vector<fw::Entity> first = manager().spawned;
    ASSERT_EQ(first.size(), 5u);
    EXPECT_EQ(entity_count(), baseline + 5);

    // Without a finish nothing moves.
    frame();
    EXPECT_EQ(manager().current, 0u);
    EXPECT_EQ(saved_progress(), std::nullopt);

    send(FinishEvent{});
    frame();
    EXPECT_EQ(manager().current, 1u);
    EXPECT_TRUE(none_alive(first));
    ASSERT_EQ(manager().spawned.size(), 1u);
    EXPECT_TRUE(all_alive(manager().spawned));
    EXPECT_EQ(get<fw::Transform>(manager().spawned[0])->translation, glm::vec3(4, 139, 0));
    EXPECT_EQ(entity_count(), baseline + 1);
    EXPECT_EQ(saved_progress(), 1);
    // The pictures of the scene after it, first element first.
    EXPECT_EQ(preloaded_paths(), (std::vector<std::string>{"sprites/rom.png", "sprites/lights.png",
                                                           "sprites/lights end.png", "sprites/table.png"}));

    // Into the last scene: nothing after it to preload.
    send(FinishEvent{});
    frame();
    EXPECT_EQ(manager().current, 2u);
    EXPECT_EQ(saved_progress(), 2);
    EXPECT_TRUE(manager().preloaded.empty());
    EXPECT_EQ(manager().spawned.size(), 7u);
    EXPECT_EQ(entity_count(), baseline + 7);
}

// The pause menu does not hold the story back.
TEST_F(SceneAdvance, AFinishedSceneThatWaitsAdvancesOnceOnNextLevel) {
    play(story(scene(false, DialogueText("Zelvi: Ready?")), scene(true, DialogueText("You: Yes")),
               scene(true, DialogueText("THE END!"))));
    load(0);
    world().resource<menu::MenuManager>()->current = MenuKind::Pause;

    for (int i = 0; i < 3; ++i) {
        send(FinishEvent{});
        frame();
    }
    EXPECT_EQ(manager().current, 0u);
    EXPECT_EQ(saved_progress(), std::nullopt);

    // Two events of the finished scene are waiting; the advance takes one and drops the other.
    send(FinishEvent{});
    send(FinishEvent{});
    tap(fw::KeyCode::Space);
    frame();
    EXPECT_EQ(manager().current, 1u);
    EXPECT_EQ(saved_progress(), 1);
    EXPECT_EQ(world().resource<menu::MenuManager>()->current, MenuKind::Pause);

    // The new scene is not finished: a second press does nothing.
    tap(fw::KeyCode::Space);
    frame();
    frame();
    EXPECT_EQ(manager().current, 1u);
}

// A press before the scene is finished is not remembered.
TEST_F(SceneAdvance, ANextLevelPressBeforeTheFinishIsForgotten) {
    play(story(scene(false, DialogueText("Zelvi: Ready?")), scene(true, DialogueText("You: Yes"))));
    load(0);
    tap(fw::KeyCode::Space);
    frame();
    send(FinishEvent{});
    frame();
    EXPECT_EQ(manager().current, 0u);
}

TEST_F(SceneAdvance, FinishingTheLastSceneOpensTheMainMenu) {
    std::ofstream("progress.sav", std::ios::binary) << '\x07';
    play(three_auto_scenes());
    load(2);
    manager().preloaded.push_back(assets().load<fw::Image>("sprites/table.png"));
    const std::vector<fw::Entity> last = manager().spawned;

    send(FinishEvent{});
    frame();
    EXPECT_EQ(manager().current, 0u);
    EXPECT_TRUE(manager().spawned.empty());
    EXPECT_TRUE(manager().preloaded.empty());
    EXPECT_TRUE(none_alive(last));
    EXPECT_EQ(entity_count(), baseline);
    EXPECT_EQ(world().resource<menu::MenuManager>()->current, MenuKind::Main);
    EXPECT_EQ(saved_progress(), 7);
}

TEST_F(SceneAdvance, LoadingASceneReplacesTheLiveOneInOneBatch) {
    play(three_auto_scenes());
    load(0);
    const std::vector<fw::Entity> old_scene = manager().spawned;
    manager().preloaded.push_back(assets().load<fw::Image>("sprites/table.png"));

    fw::Commands commands(world());
    scene_manager::load_scene(manager(), 2, commands, assets(), *world().resource<fw::Assets<fw::Mesh>>(),
                              *world().resource<CableMats>());
    // Until the batch is applied the old scene stands whole and the new one is not there yet.
    EXPECT_TRUE(all_alive(old_scene));
    EXPECT_TRUE(none_alive(manager().spawned));
    world().apply_commands();
    EXPECT_TRUE(none_alive(old_scene));
    EXPECT_TRUE(all_alive(manager().spawned));
    EXPECT_EQ(manager().spawned.size(), 7u);
    EXPECT_EQ(manager().current, 2u);
    EXPECT_EQ(preloaded_paths(), std::vector<std::string>{"sprites/table.png"});
    EXPECT_EQ(saved_progress(), std::nullopt);
}

TEST_F(SceneAdvance, DespawningTheSceneKeepsItsIndex) {
    play(three_auto_scenes());
    load(0);
    send(FinishEvent{});
    frame();
    ASSERT_EQ(manager().current, 1u);
    ASSERT_EQ(manager().preloaded.size(), 4u);

    with_commands([&](fw::Commands& commands, auto&&...) { scene_manager::despawn_scene(manager(), commands); });
    EXPECT_EQ(manager().current, 1u);
    EXPECT_TRUE(manager().spawned.empty());
    EXPECT_TRUE(manager().preloaded.empty());
    EXPECT_EQ(entity_count(), baseline);
}

// Only a damaged progress file names such a scene: the game stays in the main menu.
TEST_F(SceneAdvance, LoadingASceneBeyondTheStoryPrintsItsIndexAndSpawnsNothing) {
    play(three_auto_scenes());
    world().resource<menu::MenuManager>()->current = MenuKind::Main;
    manager().current = 1;

    testing::internal::CaptureStdout();
    load(3);
    load(200);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "no scene with index 3\nno scene with index 200\n");
    frame();
    EXPECT_EQ(entity_count(), baseline);
    EXPECT_TRUE(manager().spawned.empty());
    EXPECT_EQ(manager().current, 1u);
    EXPECT_EQ(world().resource<menu::MenuManager>()->current, MenuKind::Main);
}

}  // namespace

}  // namespace scene_test
