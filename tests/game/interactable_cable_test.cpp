/*
 * Drives the interactable app frame by frame to check both kinds of cable, and the cases fix most
 * of the maths in numbers. A sagging cable hangs from anchor B toward anchor A: its two anchors
 * follow their end items, and a strip material shows the shape one frame later. A rope cable is a
 * chain of points: the selected end item pulls the chain along, and the other end item sits on the
 * chain's far end. The death cases fix the exact message the program stops with for each malformed
 * rope.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "src/interactable/cable.hpp"
#include "src/interactable/components.hpp"
#include "src/scene_manager/components.hpp"
#include "tests/game/interactable_app.hpp"

namespace interactable::cable {

namespace {

using test::InteractableApp;

// Used to stand for a broken coordinate in a rope's chain.
constexpr float nan = std::numeric_limits<float>::quiet_NaN();

// Compares coordinates within 1e-5, for chains built with square roots. A size mismatch returns
// from this helper only, so the calling test goes on and may report more failures.
void expect_points_near(const std::vector<glm::vec2>& actual, const std::vector<glm::vec2>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-5) << "point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-5) << "point " << i;
    }
}

// A cable's mesh entity drawn with a material of its own (or one missing from the store).
fw::Entity spawn_strip(InteractableApp& game, const bool with_material = true) {
    // The store is looked up anew on each call, so the reference is never held across frames.
    fw::Assets<CableMat>& materials = *game.app.world().resource<fw::Assets<CableMat>>();
    const fw::Handle<CableMat> material = with_material ? materials.add({{}, {{1, 1}}, 10.0f}) : materials.reserve();
    return game.app.world().spawn(fw::MeshMaterial2d<CableMat>{material}, fw::Transform::from_xyz(0, 0, 2));
}

// The points of the material that `strip` is drawn with.
const std::vector<glm::vec2>& drawn_points(InteractableApp& game, const fw::Entity strip) {
    const auto& material = *game.app.world().get<fw::MeshMaterial2d<CableMat>>(strip);
    // Both lookups are dereferenced unchecked, so call this only for strips spawned with their
    // material.
    return game.app.world().resource<fw::Assets<CableMat>>()->get(material.material)->points;
}

// The cases fit a parabola with its middle at (span − length) / 4. Slack, (100 − 200) / 4 = −25
// hangs down; stretched, (100 − 50) / 4 = 12.5 bows up. Point i sits at t = i / n from B, with
// height 4·t·(1 − t) times that middle: t = 0.25 gives 0.75 · −25 = −18.75. The last point stops
// one step short of A, and a count of 0 draws nothing.
TEST(SaggingCable, HangsAParabolaFromEndBTowardEndA) {
    struct Case {
        std::string name;
        PhysicsCable cable;
        std::vector<glm::vec2> points;
    };
    const Case cases[] = {
        {"taut", {4, {0, 0}, {100, 0}, 100}, {{100, 0}, {75, 0}, {50, 0}, {25, 0}}},
        {"slack", {4, {0, 0}, {100, 0}, 200}, {{100, 0}, {75, -18.75f}, {50, -25}, {25, -18.75f}}},
        {"stretched: bows upward", {4, {0, 0}, {100, 0}, 50}, {{100, 0}, {75, 9.375f}, {50, 12.5f}, {25, 9.375f}}},
        {"both ends on one spot", {2, {0, 0}, {0, 0}, 100}, {{0, 0}, {0, -25}}},
        {"one point", {1, {-7, 3}, {40, 20}, 100}, {{40, 20}}},
        {"no points", {0, {0, 0}, {100, 0}, 100}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InteractableApp game;
        const fw::Entity strip = spawn_strip(game);
        // The cable is inserted after the strip exists, so the points are computed from the first
        // frame on.
        game.app.world().insert(strip, PhysicsCable{c.cable});
        game.frame();
        EXPECT_EQ(drawn_points(game, strip), c.points);
    }
}

TEST(SaggingCable, EndsDriveTheirAnchorsAndTheStringFollows) {
    InteractableApp game;
    const fw::Entity strip = spawn_strip(game);
    // Span 200 and length 300 give a middle sag of −25. From height 20, the quarter points land at
    // 20 − 18.75 = 1.25 and the middle at −5, as checked below.
    game.app.world().insert(strip, PhysicsCable{4, {0, 0}, {100, 0}, 300});
    const fw::Entity end_a = game.spawn_at({-50, 20, 2.5f}, PhysicsCableEnd{strip, true}, dragable::Dragable{{5, 5}});
    const fw::Entity end_b = game.spawn_at({150, 20, 2.9f}, PhysicsCableEnd{strip, false}, dragable::Dragable{{5, 5}});
    // After one frame only the anchors have moved; the drawn points catch up on the next frame.
    game.frame_at({500, 300});
    const PhysicsCable& cable = *game.app.world().get<PhysicsCable>(strip);
    EXPECT_EQ(cable.anchor_a, glm::vec2(-50, 20));
    EXPECT_EQ(cable.anchor_b, glm::vec2(150, 20));
    game.frame_at({500, 300});
    EXPECT_EQ(drawn_points(game, strip), (std::vector<glm::vec2>{{150, 20}, {100, 1.25f}, {50, -5}, {0, 1.25f}}));

    // The player drags end B away: the anchor follows the end.
    game.frame_at({150, 20});
    // The press lands while the cursor rests on end B, so that end is taken and then follows the
    // cursor.
    game.press(fw::MouseButtonKind::Left);
    game.frame_at({150, 20});
    game.frame_at({180, 30});
    EXPECT_EQ(game.app.world().get<PhysicsCable>(strip)->anchor_b, glm::vec2(180, 30));
    game.frame_at({180, 30});
    EXPECT_EQ(drawn_points(game, strip).front(), glm::vec2(180, 30));
    // The dragged end moves only B's anchor. End A keeps its place, and end B keeps its own depth.
    EXPECT_EQ(game.transform(end_a).translation, glm::vec3(-50, 20, 2.5f));
    EXPECT_EQ(game.transform(end_b).translation.z, 2.9f);
}

// None of these ends moves an anchor. One is Pending, one has no Dragable, one points at a
// despawned entity, one at an entity without a PhysicsCable, and one at a Pending cable. A
// despawned target is skipped here, whereas a rope end whose rope is gone stops the program.
TEST(SaggingCable, EndsThatArePendingUnpickableOrWithoutACableDriveNothing) {
    InteractableApp game;
    const fw::Entity strip = spawn_strip(game);
    game.app.world().insert(strip, PhysicsCable{2, {1, 2}, {3, 4}, 100});
    game.spawn_at({-50, 20, 1}, PhysicsCableEnd{strip, true}, dragable::Dragable{}, scene_manager::Pending{});
    game.spawn_at({150, 20, 1}, PhysicsCableEnd{strip, false});
    const fw::Entity gone = game.app.world().spawn(PhysicsCable{});
    game.spawn_at({0, 0, 1}, PhysicsCableEnd{gone, true}, dragable::Dragable{});
    game.app.world().despawn(gone);
    const fw::Entity not_a_cable = game.app.world().spawn(fw::Transform{});
    game.spawn_at({0, 0, 1}, PhysicsCableEnd{not_a_cable, true}, dragable::Dragable{});
    const fw::Entity hidden = game.app.world().spawn(PhysicsCable{2, {1, 2}, {3, 4}, 100}, scene_manager::Pending{});
    game.spawn_at({0, 0, 1}, PhysicsCableEnd{hidden, true}, dragable::Dragable{});
    game.frame();
    const PhysicsCable& cable = *game.app.world().get<PhysicsCable>(strip);
    EXPECT_EQ(cable.anchor_a, glm::vec2(1, 2));
    EXPECT_EQ(cable.anchor_b, glm::vec2(3, 4));
    EXPECT_EQ(game.app.world().get<PhysicsCable>(hidden)->anchor_a, glm::vec2(1, 2));
}

TEST(SaggingCable, WithoutItsMaterialTheAnchorsStillFollowTheEnds) {
    InteractableApp game;
    const fw::Entity strip = spawn_strip(game, false);
    game.app.world().insert(strip, PhysicsCable{4, {0, 0}, {100, 0}, 100});
    game.spawn_at({-50, 20, 1}, PhysicsCableEnd{strip, true}, dragable::Dragable{});
    // Two frames are run so the shape step also has its turn without a material.
    game.frame();
    game.frame();
    EXPECT_EQ(game.app.world().get<PhysicsCable>(strip)->anchor_a, glm::vec2(-50, 20));
}

// A rope of `points`, 10 apart, drawn with a material of its own, with its start end and its
// other end; `at` is where each end item lies.
struct Rope {
    // Members start in declaration order, so `strip` exists before both ends refer to it. The
    // Cable is inserted only after both ends are spawned.
    Rope(InteractableApp& game, std::vector<glm::vec2> points, const glm::vec3 start_at, const glm::vec3 other_at,
         const bool with_material = true)
        : strip(spawn_strip(game, with_material)),
          start(game.spawn_at(start_at, CableEnd{strip, true}, dragable::Dragable{{2, 2}})),
          other(game.spawn_at(other_at, CableEnd{strip, false}, dragable::Dragable{{2, 2}})) {
        game.app.world().insert(strip, Cable{std::move(points), 10.0f});
    }
    const std::vector<glm::vec2>& points(InteractableApp& game) const {
        return game.app.world().get<Cable>(strip)->points;
    }

    fw::Entity strip;
    fw::Entity start;
    fw::Entity other;
};

// The selected end, under the cursor, pulls the chain; the other end item follows its far end.
TEST(RopeCable, TheSelectedEndPullsTheChainAsRigidLinks) {
    const std::vector<glm::vec2> straight{{0, 0}, {10, 0}, {20, 0}};
    const glm::vec3 away{500, 300, 7};
    struct Case {
        std::string name;
        std::vector<glm::vec2> points;
        bool start_selected;
        glm::vec2 selected_at;
        std::vector<glm::vec2> pulled;
    };
    // Each point is set 10 from the one before, toward its own old place. In "start sideways", the
    // start goes to (0, 5) and the old (10, 0) lies along (10, −5) / 11.18, giving (8.944, 0.528).
    // A point that sits exactly on its predecessor stays where it is.
    const Case cases[] = {
        {"start along the chain", straight, true, {5, 0}, {{5, 0}, {15, 0}, {25, 0}}},
        {"start sideways", straight, true, {0, 5}, {{0, 5}, {8.944272f, 0.527864f}, {18.932894f, 0.050950f}}},
        {"other end sideways", straight, false, {20, 10}, {{3.176064f, 0.719508f}, {12.928932f, 2.928932f}, {20, 10}}},
        {"other end pulled outward", straight, false, {30, 0}, {{10, 0}, {20, 0}, {30, 0}}},
        {"a point at rest on the one before stays", {{0, 0}, {0, 0}, {10, 0}}, true, {0, 0}, {{0, 0}, {0, 0}, {10, 0}}},
        {"a broken point is put back below", {{0, 0}, {nan, 0}, {20, 0}}, true, {0, 0}, {{0, 0}, {0, -300}, {10, 0}}},
        {"one point", {{0, 0}}, true, {5, 0}, {{5, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InteractableApp game;
        const glm::vec3 selected_at{c.selected_at, 3};
        // The unselected item lies at depth 7, which the follow check below expects it to keep.
        const Rope rope(game, c.points, c.start_selected ? selected_at : away, c.start_selected ? away : selected_at);
        game.frame_at(c.selected_at);
        // Stops this case early if the wrong end was picked, since every other check depends on
        // which end leads.
        ASSERT_EQ(game.selected().entity, c.start_selected ? rope.start : rope.other);
        expect_points_near(rope.points(game), c.pulled);
        // The other item sits on the far end of the chain at its own depth.
        const glm::vec2 far = c.start_selected ? c.pulled.back() : c.pulled.front();
        const glm::vec3 followed = game.transform(c.start_selected ? rope.other : rope.start).translation;
        EXPECT_NEAR(followed.x, far.x, 1e-5);
        EXPECT_NEAR(followed.y, far.y, 1e-5);
        EXPECT_EQ(followed.z, 7.0f);
        // The material shows the chain.
        expect_points_near(drawn_points(game, rope.strip), rope.points(game));
    }
}

// Here the other end leads, so the walk runs from point 2 back to point 0. The broken point keeps
// its NaN, unlike when the start leads.
TEST(RopeCable, WalkingFromTheLastPointABrokenPointIsNotPutBack) {
    InteractableApp game;
    const Rope rope(game, {{0, 0}, {nan, 0}, {20, 0}}, {500, 300, 1}, {20, 0, 1});
    game.frame_at({20, 0});
    EXPECT_EQ(rope.points(game)[2], glm::vec2(20, 0));
    EXPECT_TRUE(std::isnan(rope.points(game)[1].x));
}

TEST(RopeCable, WithNothingSelectedBothEndsSitOnTheEndsOfTheChainAtTheStartsDepth) {
    InteractableApp game;
    // The cursor is far from both items, so nothing is selected. The strip has no material, so
    // only the chain and the ends are checked.
    const Rope rope(game, {{0, 0}, {10, 0}, {20, 5}}, {-100, 50, 2}, {100, 50, 6}, false);
    game.frame_at({500, 300});
    EXPECT_EQ(game.transform(rope.start).translation, glm::vec3(0, 0, 2));
    // The other end takes the start's depth 2, not its own 6.
    EXPECT_EQ(game.transform(rope.other).translation, glm::vec3(20, 5, 2));
    // Without its material the chain is kept all the same.
    EXPECT_EQ(rope.points(game), (std::vector<glm::vec2>{{0, 0}, {10, 0}, {20, 5}}));
}

// Only an end that turns with its motion turns the other end toward its way.
TEST(RopeCable, TheOtherEndTurnsTowardItsWayWhenTheSelectedEndTurnsWithItsMotion) {
    // The other end always carries RotateMoveDir. Only the start's carrying it as well decides
    // whether the other end turns.
    for (const bool turning : {false, true}) {
        SCOPED_TRACE(turning ? "turning" : "not turning");
        InteractableApp game;
        const Rope rope(game, {{0, 0}, {10, 0}, {20, 0}}, {-100, 50, 2}, {100, 50, 2});
        game.app.world().insert(rope.other, RotateMoveDir{});
        if (turning) game.app.world().insert(rope.start, RotateMoveDir{});
        game.frame_at({500, 300});
        // The first frame snaps the other end onto the chain's far end, so the second frame starts
        // from a known place.
        ASSERT_EQ(game.transform(rope.other).translation, glm::vec3(20, 0, 2));

        const fw::Transform moved = fw::Transform::from_xyz(0, 5, 2);
        // Both the local and the global transform are written, so the start is found at (0, 5) in
        // the very next frame.
        game.transform(rope.start) = moved;
        *game.app.world().get<fw::GlobalTransform>(rope.start) = fw::GlobalTransform::from(moved);
        game.frame_at({0, 5});
        const glm::quat turned = game.transform(rope.other).rotation;
        // Only z and w are checked, because a turn in the plane leaves x and y at zero. Not
        // turning leaves the identity.
        EXPECT_NEAR(turned.z, turning ? 0.0368576f : 0.0f, 1e-5);
        EXPECT_NEAR(turned.w, turning ? 0.9993205f : 1.0f, 1e-5);
    }
}

using RopeCableDeathTest = ::testing::Test;

// Each case runs in its own process. The pattern "^…\n$" demands that the output be exactly the
// message and a newline.
TEST(RopeCableDeathTest, ARopeThatBreaksItsShapeStopsTheProgram) {
    struct Case {
        std::string name;
        std::function<void(InteractableApp&)> spawn;
        glm::vec2 cursor;
        std::string message;
    };
    // A rope with one point and no end items at all. Its entity is returned, so a case can attach
    // a single end to it.
    const auto rope_without_ends = [](InteractableApp& game) { return game.app.world().spawn(Cable{{{0, 0}}, 10.0f}); };
    const Case cases[] = {
        {"no ends", [&](InteractableApp& game) { rope_without_ends(game); }, {500, 300}, "no cable start"},
        {"one end",
         [&](InteractableApp& game) {
             game.spawn_at({0, 0, 1}, CableEnd{rope_without_ends(game), true}, dragable::Dragable{{2, 2}});
         },
         {500, 300},
         "no cable end"},
        {"no points, nothing selected",
         [](InteractableApp& game) {
             // The temporary Rope has no destructor of its own, so its entities stay in the world
             // for the frame.
             Rope(game, {}, {0, 0, 1}, {50, 0, 1});
         },
         {500, 300},
         "empty cable"},
        {"no points, an end selected",
         [](InteractableApp& game) {
             Rope(game, {}, {0, 0, 1}, {50, 0, 1});
         },
         {0, 0},
         "empty cable"},
        {"an end of no rope selected",
         [](InteractableApp& game) {
             // The end is spawned while its rope exists, then the rope is despawned, so the
             // selected end names a dead entity.
             const fw::Entity gone = game.app.world().spawn(Cable{{{0, 0}}, 10.0f});
             game.spawn_at({0, 0, 1}, CableEnd{gone, true}, dragable::Dragable{{2, 2}});
             game.app.world().despawn(gone);
         },
         {0, 0},
         "No cable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DEATH(
            {
                InteractableApp game;
                c.spawn(game);
                game.frame_at(c.cursor);
            },
            "^" + c.message + "\n$");
    }
}

}  // namespace

}  // namespace interactable::cable
