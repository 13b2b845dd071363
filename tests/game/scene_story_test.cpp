// Scenes played end to end: the interactables place the items, the completion check finishes
// the scene, and the scene manager, the reveal and assembly systems and the score answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/ecs/hierarchy.hpp"
#include "framework/render/text.hpp"
#include "src/interactable/cable.hpp"
#include "src/interactable/components.hpp"
#include "src/main/display.hpp"
#include "src/main/next_level.hpp"
#include "src/scene_manager/cable_elements.hpp"
#include "src/scene_manager/components.hpp"
#include "src/scene_manager/elements.hpp"
#include "tests/game/scene_app.hpp"

namespace scene_test {

namespace {

using interactable::Weldable;
using scene_manager::CasePart;
using scene_manager::ConnectionBoard;
using scene_manager::DialogueText;
using scene_manager::LooseCable;
using scene_manager::Pending;
using scene_manager::PlacedSprite;

// The game's advance and score on top of the scene app, with the score text that the
// start-up spawns.
class Story : public SceneApp {
protected:
    Story() {
        app.add_systems(fw::PreUpdate, game::next_level);
        app.add_systems(fw::PostUpdate, game::display);
        score = world().spawn(fw::Text{.sections = {{.value = ""}, {.value = "Complete"}}}, scene_manager::ScoreUI{});
        frame(0.0);
        baseline = entity_count();
    }

    // Drops the listed entity at `at`, keeping its depth, as a drag would leave it.
    void move(const std::size_t listed, const glm::vec2 at) {
        fw::Transform& transform = *get<fw::Transform>(manager().spawned[listed]);
        transform.translation.x = at.x;
        transform.translation.y = at.y;
    }
    const std::string& progress() { return get<fw::Text>(score)->sections[1].value; }

    fw::Entity score;
    std::size_t baseline = 0;
};

TEST_F(Story, PlacingTheLastItemAdvancesInTheNextFrameAndTheLastSceneEndsTheStory) {
    manager().scenes = story(scene(true, DialogueText("You: Hi\nZelvi: Hey"),
                                   LooseCable("sprites/lights.png", "sprites/lights end.png", 200, 500, 10,
                                              {{-64, 238}, 50}, {{251, 107}, 50}),
                                   PlacedSprite({0, 200}, "sprites/hey zelvi.png")),
                             scene(true, DialogueText("THE END!")));
    load(0);
    // Listed from the last element on: the picture; end A, end B and the cable; two
    // carriers, each with its text.
    ASSERT_EQ(manager().spawned.size(), 8u);
    frame();
    EXPECT_EQ(progress(), "0/4 complete");

    move(4, {0, -380});
    move(6, {30, -420});
    move(1, {-60, 230});
    frame();
    EXPECT_EQ(progress(), "3/4 complete");
    // The hanging string follows its ends.
    EXPECT_EQ(get<interactable::cable::PhysicsCable>(manager().spawned[3])->anchor_a, glm::vec2(-64, 238));

    move(2, {260, 100});
    frame();
    EXPECT_EQ(progress(), "press space\n to continue");
    EXPECT_EQ(manager().current, 0u);
    EXPECT_EQ(saved_progress(), std::nullopt);

    frame();
    EXPECT_EQ(manager().current, 1u);
    EXPECT_EQ(saved_progress(), 1);
    EXPECT_EQ(entity_count(), baseline + 2);
    frame();
    EXPECT_EQ(progress(), "0/1 complete");

    move(0, {0, -400});
    frame();
    frame();
    EXPECT_EQ(manager().current, 0u);
    EXPECT_EQ(world().resource<menu::MenuManager>()->current, menu::MenuKind::Main);
    EXPECT_EQ(entity_count(), baseline);
    EXPECT_EQ(saved_progress(), 1);
}

// The case is revealed once the rest stands complete, holds the scene back until it is
// attached, and then the scene waits for the next-scene key.
TEST_F(Story, AHiddenCaseIsRevealedOnCompletionAndMustBeAttached) {
    manager().scenes =
        story(scene(false, DialogueText("Zelvi: Now the case."), CasePart("sprites/gpu_case.png", {0, {0, 25}}, 0),
                    ConnectionBoard("sprites/gpu_board.png", {200, 0}, 0)),
              scene(true, DialogueText("You: Done")));
    load(0);
    const fw::Entity board = manager().spawned[0];
    const fw::Entity case_part = manager().spawned[1];
    const fw::Entity line = manager().spawned[2];
    frame();
    EXPECT_EQ(progress(), "0/1 complete");
    EXPECT_FALSE(get<fw::ComputedVisibility>(case_part)->visible);

    move(2, {0, -400});
    frame();
    EXPECT_TRUE(get<Weldable>(line)->welded);
    EXPECT_EQ(progress(), "press space\n to continue");

    // Revealed in the next frame, and loose: the scene stands incomplete again.
    frame();
    EXPECT_FALSE(world().has<Pending>(case_part));
    EXPECT_TRUE(get<fw::ComputedVisibility>(case_part)->visible);
    EXPECT_EQ(progress(), "1/2 complete");
    tap(fw::KeyCode::Space);
    frame();
    EXPECT_EQ(manager().current, 0u);

    move(1, {150, 10});
    frame();
    ASSERT_NE(get<fw::Parent>(case_part), nullptr);
    EXPECT_EQ(get<fw::Parent>(case_part)->entity, board);
    EXPECT_EQ(get<fw::GlobalTransform>(case_part)->translation().x, 200.0f);
    EXPECT_EQ(get<fw::GlobalTransform>(case_part)->translation().y, 25.0f);
    EXPECT_EQ(progress(), "press space\n to continue");
    frame();
    EXPECT_EQ(manager().current, 0u);

    tap(fw::KeyCode::Space);
    frame();
    EXPECT_EQ(manager().current, 1u);
    EXPECT_EQ(entity_count(), baseline + 2);
}

}  // namespace

}  // namespace scene_test
