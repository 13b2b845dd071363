/*
 * Exercises the transform and visibility propagation that CorePlugin installs, through a fixture
 * that holds an App and advances one 16 ms frame per step. Each test sets local Transform or
 * Visibility values, steps, and reads back the GlobalTransform and ComputedVisibility that the
 * frame wrote. Expected positions are worked out by hand, so the order of parent-times-local
 * multiplication is checked case by case. Other tests cover when in a frame a system's spawns get
 * placed, reparenting, despawning a parent, parent chains that never reach a root, and visibility
 * inherited over three levels.
 */
#include <gtest/gtest.h>

#include <array>
#include <glm/gtc/constants.hpp>
#include <vector>

#include "framework/app/app.hpp"
#include "framework/core/core.hpp"
#include "framework/ecs/ecs.hpp"
#include "tests/framework/math_helpers.hpp"

namespace fw {
namespace {

using test_math::about_z;
using test_math::expect_near;

// Builds a local transform from a translation, an angle about z and a scale; the defaults give a
// plain translation, so callers pass only what a case varies.
Transform placed(const glm::vec3 translation, const float angle = 0.0f, const glm::vec3 scale = glm::vec3{1.0f}) {
    Transform t = Transform::from_translation(translation);
    t.rotation = about_z(angle);
    t.scale = scale;
    return t;
}

class Propagation : public ::testing::Test {
protected:
    // Every fixture test runs with CorePlugin's systems, which are what fill GlobalTransform and
    // ComputedVisibility; without them the reads below would find nothing or stale values.
    Propagation() { app.add_plugins(CorePlugin{}); }

    void step() { app.update(seconds(0.016)); }
    World& world() { return app.world(); }

    // Spawns first and parents afterwards; nothing runs between the two calls, so the next step
    // already sees the entity as a child.
    Entity spawn_under(const Entity parent, const Transform& local) {
        const Entity child = world().spawn(local);
        world().set_parent(child, parent);
        return child;
    }

    // A missing GlobalTransform is recorded as a failure but answered with the origin, so the test
    // goes on and reports every mismatch instead of dereferencing null.
    glm::vec3 global_translation(const Entity entity) {
        const GlobalTransform* global = world().get<GlobalTransform>(entity);
        EXPECT_NE(global, nullptr);
        return global ? global->translation() : glm::vec3{};
    }

    // Counts a missing ComputedVisibility as hidden, after recording it as a failure.
    bool shown(const Entity entity) {
        const ComputedVisibility* computed = world().get<ComputedVisibility>(entity);
        EXPECT_NE(computed, nullptr);
        return computed && computed->visible;
    }

    App app;
};

// Expected positions are worked out by hand, so that the order of the multiplications
// (parent times local, scale then rotation then translation) is checked, not restated.
TEST_F(Propagation, GrandchildFollowsEveryAncestor) {
    struct Case {
        const char* name;
        Transform root;
        Transform child;
        Transform grandchild;
        glm::vec3 child_expected;
        glm::vec3 grandchild_expected;
    };
    const float quarter = glm::half_pi<float>();
    // Worked example, "rotated root": the child's (1,0,0) turns a quarter about z to (0,1,0) and
    // lands at (10,1,0); the grandchild's (0,1,0) turns to (-1,0,0) and ends at (9,1,0). In
    // "scaled", the child sits at 2*(1,1,0) = (2,2,0) with scale 6, so the grandchild's (1,0,0)
    // ends at (8,2,0).
    const std::vector<Case> cases{
        {"translated", placed({1, 2, 3}), placed({10, 0, 0}), placed({0, 5, 0}), {11, 2, 3}, {11, 7, 3}},
        {"rotated root", placed({10, 0, 0}, quarter), placed({1, 0, 0}), placed({0, 1, 0}), {10, 1, 0}, {9, 1, 0}},
        {"scaled",
         placed({0, 0, 0}, 0, glm::vec3{2}),
         placed({1, 1, 0}, 0, glm::vec3{3}),
         placed({1, 0, 0}),
         {2, 2, 0},
         {8, 2, 0}},
        {"rotated child under scaled root",
         placed({5, 0, 0}, 0, glm::vec3{2}),
         placed({1, 0, 0}, quarter),
         placed({1, 0, 0}),
         {7, 0, 0},
         {7, 2, 0}},
    };
    // Each case spawns a fresh tree in the same world; earlier trees stay but have no links to the
    // new one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Entity root = world().spawn(c.root);
        const Entity child = spawn_under(root, c.child);
        const Entity grandchild = spawn_under(child, c.grandchild);
        step();
        expect_near(global_translation(root), c.root.translation);
        expect_near(global_translation(child), c.child_expected);
        expect_near(global_translation(grandchild), c.grandchild_expected);

        // Propagation runs every frame: moving the root moves the whole tree.
        world().get<Transform>(root)->translation += glm::vec3{0, 0, 100};
        step();
        expect_near(global_translation(grandchild), c.grandchild_expected + glm::vec3{0, 0, 100});
    }
}

struct Spawned {
    std::vector<glm::vec3> child_globals;
};

// Local<bool> starts false and keeps its value between runs, so the spawn happens only on the
// system's first run.
void spawn_parent_and_child(Commands commands, Local<bool> done) {
    if (*done) return;
    *done = true;
    const Entity parent = commands.spawn(Transform::from_xyz(5, 0, 0)).id();
    // The link names the parent by the id its queued spawn returned, so the parent need not exist
    // yet when this is queued.
    commands.spawn(Transform::from_xyz(0, 3, 0)).set_parent(parent);
}

// Appends the world translation of each parented entity; With<Parent> keeps the root out, so one
// entry is expected.
void record_child_globals(Query<const GlobalTransform, With<Parent>> children, ResMut<Spawned> spawned) {
    for (const GlobalTransform& global : children) spawned->child_globals.push_back(global.translation());
}

// Commands queued in Update or PostUpdate are applied before propagation, so the frame's
// Last already sees the child's world placement.
TEST(PropagationTiming, ChildSpawnedBySystemIsPlacedInTheSameFrame) {
    // Update and PostUpdate both run before Propagate in the frame order, so with either label the
    // child must have its world place by Last.
    for (const ScheduleLabel label : {Update, PostUpdate}) {
        SCOPED_TRACE(static_cast<int>(label));
        App app;
        app.add_plugins(CorePlugin{});
        app.insert_resource(Spawned{});
        app.add_systems(label, spawn_parent_and_child);
        app.add_systems(Last, record_child_globals);
        app.update(seconds(0.016));
        const std::vector<glm::vec3>& seen = app.world().resource<Spawned>()->child_globals;
        // Exactly one entry: none would mean the child had no GlobalTransform yet when Last ran.
        ASSERT_EQ(seen.size(), 1u);
        // The parent's (5,0,0) plus the child's local (0,3,0) gives (5,3,0).
        expect_near(seen[0], glm::vec3{5, 3, 0});
    }
}

TEST_F(Propagation, ReparentingKeepsTheLocalTransform) {
    const Transform parent_local = placed({10, 0, 0}, glm::half_pi<float>());
    const Entity parent = world().spawn(parent_local);
    const Entity child = world().spawn(Transform::from_xyz(1, 2, 0));
    step();
    // While the child is a root, its world and local translations agree.
    expect_near(global_translation(child), {1, 2, 0});

    world().set_parent(child, parent);
    step();
    expect_near(world().get<Transform>(child)->translation, {1, 2, 0});
    // The parent's quarter turn takes (1,2,0) to (-2,1,0), plus (10,0,0) gives (8,1,0); the local
    // value stays (1,2,0), so set_parent does not rewrite it to keep the world position.
    expect_near(global_translation(child), {8, 1, 0});

    world().remove_parent(child);
    step();
    expect_near(world().get<Transform>(child)->translation, {1, 2, 0});
    expect_near(global_translation(child), {1, 2, 0});
}

TEST_F(Propagation, DespawningAParentMakesItsChildrenRoots) {
    const Entity parent = world().spawn(Transform::from_xyz(10, 0, 0));
    const Entity first = spawn_under(parent, Transform::from_xyz(1, 0, 0));
    const Entity second = spawn_under(parent, Transform::from_xyz(2, 0, 0));
    const Entity grandchild = spawn_under(first, Transform::from_xyz(0, 1, 0));
    step();
    expect_near(global_translation(second), {12, 0, 0});

    // Despawns only the parent; its two children and the grandchild remain.
    world().despawn(parent);
    step();
    EXPECT_FALSE(world().has<Parent>(first));
    expect_near(global_translation(first), {1, 0, 0});
    expect_near(global_translation(second), {2, 0, 0});
    // The grandchild keeps first as its parent, so it now sits at first's (1,0,0) plus its own
    // (0,1,0).
    expect_near(global_translation(grandchild), {1, 1, 0});
}

// A parent chain that reaches no root leaves the entities alone, and a cycle in it (or in
// a damaged children list) must not hang the frame.
TEST_F(Propagation, EntitiesOffTheTreeAreLeftAlone) {
    const Entity a = world().spawn(Transform::from_xyz(1, 0, 0), Visibility::Hidden);
    const Entity b = spawn_under(a, Transform::from_xyz(2, 0, 0));
    world().insert(b, Visibility::Hidden);
    // a and b now name each other as parent, so neither chain reaches a root.
    world().set_parent(a, b);

    // An entity with no Transform; the child spawned under it has one, but its chain still reaches
    // no transform root.
    const Entity no_transform = world().spawn(Visibility::Visible);
    const Entity under_no_transform = spawn_under(no_transform, Transform::from_xyz(3, 0, 0));

    // The root's grandchild claims the child as its own child, written past the world's
    // bookkeeping straight into the storage.
    const Entity root = world().spawn(Transform::from_xyz(10, 0, 0), Visibility::Hidden);
    const Entity child = spawn_under(root, Transform::from_xyz(1, 0, 0));
    const Entity grandchild = spawn_under(child, Transform::from_xyz(1, 0, 0));
    world().insert(child, Visibility::Inherited);
    world().insert(grandchild, Visibility::Inherited);
    // Were the stray entry followed, child would be placed again at grandchild's (12,0,0) plus
    // (1,0,0) = (13,0,0); the expected (11,0,0) below shows it is not.
    world().storage<Children>()->insert(grandchild, Children{{child}});

    step();
    // Entities off the tree keep the origin their GlobalTransform had before any frame.
    expect_near(global_translation(a), {0, 0, 0});
    expect_near(global_translation(b), {0, 0, 0});
    // a and b are Hidden yet read as shown: their ComputedVisibility keeps its starting value
    // because propagation never reaches them.
    EXPECT_TRUE(shown(a));
    EXPECT_TRUE(shown(b));
    expect_near(global_translation(under_no_transform), {0, 0, 0});
    expect_near(global_translation(child), {11, 0, 0});
    expect_near(global_translation(grandchild), {12, 0, 0});
    // Both child and grandchild are Inherited, so the Hidden root hides the grandchild two levels
    // down.
    EXPECT_FALSE(shown(grandchild));
}

// Rows run one after another on the same three entities, so each row also checks that a
// change of visibility shows in the next frame, hidden to shown as well as back.
TEST_F(Propagation, VisibilityIsInheritedOverThreeLevels) {
    using enum Visibility;
    struct Case {
        std::array<Visibility, 3> set;
        std::array<bool, 3> shown;
    };
    // Visible on a lower level overrides a Hidden ancestor, as in {Hidden, Visible, Inherited};
    // Hidden in the middle hides an Inherited grandchild but not a Visible one.
    const std::vector<Case> cases{
        {{Inherited, Inherited, Inherited}, {true, true, true}},
        {{Hidden, Inherited, Inherited}, {false, false, false}},
        {{Inherited, Inherited, Inherited}, {true, true, true}},
        {{Hidden, Visible, Inherited}, {false, true, true}},
        {{Hidden, Inherited, Inherited}, {false, false, false}},
        {{Visible, Inherited, Inherited}, {true, true, true}},
        {{Visible, Hidden, Inherited}, {true, false, false}},
        {{Hidden, Inherited, Visible}, {false, false, true}},
        {{Inherited, Hidden, Visible}, {true, false, true}},
    };
    const Entity root = world().spawn(Visibility::Inherited);
    const Entity child = world().spawn(Visibility::Inherited);
    const Entity grandchild = world().spawn(Visibility::Inherited);
    // None of the three has a Transform, so visibility propagates on parent links alone.
    world().set_parent(child, root);
    world().set_parent(grandchild, child);
    const std::array<Entity, 3> levels{root, child, grandchild};

    for (std::size_t row = 0; row < cases.size(); ++row) {
        SCOPED_TRACE(row);
        for (std::size_t level = 0; level < levels.size(); ++level) {
            *world().get<Visibility>(levels[level]) = cases[row].set[level];
        }
        step();
        for (std::size_t level = 0; level < levels.size(); ++level) {
            EXPECT_EQ(shown(levels[level]), cases[row].shown[level]) << "level " << level;
        }
    }
}

// An Inherited entity whose parent has no visibility of its own has nothing to follow.
TEST_F(Propagation, ParentWithoutVisibilityCountsAsShown) {
    const Entity hidden = world().spawn(Visibility::Hidden);
    // plain has a Transform but no Visibility, so leaf has nothing above it to inherit.
    const Entity plain = world().spawn(Transform{});
    const Entity leaf = world().spawn(Visibility::Inherited);
    world().set_parent(plain, hidden);
    world().set_parent(leaf, plain);
    // Starts out hidden, so that only propagation can show it.
    world().get<ComputedVisibility>(leaf)->visible = false;
    step();
    EXPECT_FALSE(shown(hidden));
    // leaf is shown although its grandparent is Hidden: the chain of inheritance stops at plain.
    EXPECT_TRUE(shown(leaf));
}

}  // namespace
}  // namespace fw
