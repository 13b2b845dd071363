// Propagation computes again only what changed; these tests hold it to a twin app that
// recomputes everything every frame, after the same changes, bit for bit.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "framework/app/app.hpp"
#include "framework/core/core.hpp"
#include "framework/ecs/ecs.hpp"
#include "tests/framework/math_helpers.hpp"

namespace fw {
namespace {

// Compares the raw bytes, so 0.0f and -0.0f count as different values, which the minus zero case
// relies on.
template <class T>
bool same_bits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Two apps given the same changes: `tracked` propagates as the core plugin does, `reference`
// recomputes every global and every computed visibility from the roots in each frame. With
// the same history both hand out the same entity ids.
class Twins {
public:
    // tracked gets the full core plugin; reference gets only the two recompute systems in the
    // Propagate stage, so nothing in it depends on change tracking.
    Twins() {
        tracked.add_plugins(CorePlugin{});
        reference.add_systems(Propagate, recompute_transforms, recompute_visibility);
    }

    // Makes the same change in both worlds; what it returns (an entity) must agree.
    template <class F>
    auto both(F&& change) {
        // A change that returns nothing is simply made twice. One that returns a value, such as
        // the Tree from grow, has both results compared, so ids taken from the first world name
        // the same entities in the second.
        if constexpr (std::is_void_v<std::invoke_result_t<F, World&>>) {
            change(tracked.world());
            change(reference.world());
        } else {
            const auto first = change(tracked.world());
            const auto second = change(reference.world());
            EXPECT_EQ(first, second) << "the twins went apart";
            return first;
        }
    }

    // Runs a frame in both and compares every entity's global and computed visibility.
    void step_and_compare() {
        // Both apps advance by the same time step, so nothing but the propagation differs.
        tracked.update(seconds(0.016));
        reference.update(seconds(0.016));
        const World& mine = tracked.world();
        const World& theirs = reference.world();
        // The alive entities must match in order before any component is compared. On a mismatch
        // ASSERT leaves this function, skipping the per-entity checks.
        ASSERT_EQ(std::vector(mine.entities().begin(), mine.entities().end()),
                  std::vector(theirs.entities().begin(), theirs.entities().end()));
        // Walks the reference world's entities; the assertion above makes that the same list as
        // the tracked one.
        for (const Entity entity : theirs.entities()) {
            SCOPED_TRACE("entity " + std::to_string(entity.index) + "v" + std::to_string(entity.generation));
            expect_same<GlobalTransform>(mine, theirs, entity);
            expect_same<ComputedVisibility>(mine, theirs, entity);
        }
    }

    App tracked;
    App reference;

private:
    template <class T>
    static void expect_same(const World& mine, const World& theirs, const Entity entity) {
        const T* got = mine.get<T>(entity);
        const T* want = theirs.get<T>(entity);
        // One world having the component and the other lacking it is a failure; returning there
        // keeps the null pointer from being dereferenced below.
        ASSERT_EQ(got != nullptr, want != nullptr);
        if (want) {
            EXPECT_TRUE(same_bits(*got, *want)) << type_name<T>() << " differs";
        }
    }
};

// A placement in the z = 0 plane, turned about z by angle radians and scaled evenly.
Transform placed(const float x, const float y, const float angle = 0.0f, const float scale = 1.0f) {
    Transform t = Transform::from_xyz(x, y, 0.0f);
    t.rotation = test_math::about_z(angle);
    t.scale = glm::vec3{scale};
    return t;
}

// The fixture of the table: two roots, a chain of three under the first and a leaf under
// the second, each with a transform and a visibility.
struct Tree {
    Entity root, child, grandchild, other_root, other_leaf;
    friend bool operator==(const Tree&, const Tree&) = default;
};

// The spawn order fixes the ids, so both worlds grow the same Tree.
Tree grow(World& world) {
    const auto spawn = [&](const Transform& t, const Visibility v) { return world.spawn(t, v); };
    // root at (10, 0) turned 0.5, child at (1, 2) turned 0.25 and scaled 2, grandchild at (0, 3),
    // other_root hidden at (-5, 5) turned 1, and other_leaf at (1, 1).
    Tree tree{spawn(placed(10, 0, 0.5f), Visibility::Inherited), spawn(placed(1, 2, 0.25f, 2), Visibility::Inherited),
              spawn(placed(0, 3), Visibility::Inherited), spawn(placed(-5, 5, 1.0f), Visibility::Hidden),
              spawn(placed(1, 1), Visibility::Inherited)};
    world.set_parent(tree.child, tree.root);
    world.set_parent(tree.grandchild, tree.child);
    world.set_parent(tree.other_leaf, tree.other_root);
    return tree;
}

// The changes that are easy to miss, each made once the tree has been propagated.
TEST(PropagationByChanges, MatchesAFullRecomputationCaseByCase) {
    using Change = std::function<void(World&, const Tree&)>;
    struct Case {
        const char* name;
        Change change;
        // What the frame after makes; by default the grandchild moves on.
        Change then = [](World& w, const Tree& t) {
            // The grandchild is skipped if a change took its Transform or despawned it; otherwise
            // the follow-up frame checks that propagation still works after the change.
            if (Transform* transform = w.get<Transform>(t.grandchild)) transform->translation.x += 1;
        };
    };
    const std::vector<Case> cases{
        {"a child whose parent moves", [](World& w, const Tree& t) { w.get<Transform>(t.root)->translation.x += 7; }},
        {"a grandchild whose grandparent turns",
         [](World& w, const Tree& t) { w.get<Transform>(t.root)->rotation = test_math::about_z(2.0f); }},
        {"a subtree reparented", [](World& w, const Tree& t) { w.set_parent(t.child, t.other_root); }},
        {"a subtree reparented by command",
         [](World& w, const Tree& t) { Commands(w).entity(t.child).set_parent(t.other_leaf); }},
        {"a subtree made a root", [](World& w, const Tree& t) { w.remove_parent(t.child); }},
        {"a subtree made a root by command",
         [](World& w, const Tree& t) { Commands(w).entity(t.child).remove_parent(); }},
        {"a parent despawned", [](World& w, const Tree& t) { w.despawn(t.child); }},
        {"a parent despawned by command", [](World& w, const Tree& t) { Commands(w).entity(t.root).despawn(); }},
        {"a parent despawned and its slot reused",
         [](World& w, const Tree& t) {
             // A new entity is spawned straight after the despawn, so it can take the freed slot,
             // with no parent of its own.
             w.despawn(t.root);
             w.spawn(placed(3, 3), Visibility::Hidden);
         }},
        {"a grandparent hidden", [](World& w, const Tree& t) { *w.get<Visibility>(t.root) = Visibility::Hidden; }},
        {"a hidden grandparent shown",
         [](World& w, const Tree& t) { *w.get<Visibility>(t.other_root) = Visibility::Inherited; }},
        {"a middle entity made visible under a hidden root",
         [](World& w, const Tree& t) {
             // Both inserts land in the same frame, so the root turning hidden and the child's own
             // override must be worked out together.
             w.insert(t.root, Visibility::Hidden);
             w.insert(t.child, Visibility::Visible);
         }},
        {"a parent's visibility removed",
         [](World& w, const Tree& t) {
             // The leaf under other_root must then get its computed visibility without a parent
             // that has either component.
             w.remove<Visibility>(t.other_root);
             w.remove<ComputedVisibility>(t.other_root);
         }},
        {"a parent's computed visibility removed",
         [](World& w, const Tree& t) { w.remove<ComputedVisibility>(t.other_root); }},
        {"a transform inserted on a live entity",
         [](World& w, const Tree& t) { w.insert(t.child, placed(4, 4, 1.5f)); }},
        {"a transform inserted by command",
         [](World& w, const Tree& t) { Commands(w).entity(t.grandchild).insert(placed(-1, 0)); }},
        {"a middle entity's global removed, then its child moved",
         [](World& w, const Tree& t) {
             // The child loses its global in the same frame its child moves, so the grandchild's
             // global must be found without the child's.
             w.remove<GlobalTransform>(t.child);
             w.get<Transform>(t.grandchild)->translation.y = 9;
         }},
        {"a middle entity's transform removed, then given back alike after its child moved",
         [](World& w, const Tree& t) {
             // The child loses its Transform while the grandchild moves. The follow-up gives back
             // the exact value grow gave it, so a value equal to the old one must still lead to
             // recomputation.
             w.remove<Transform>(t.child);
             w.get<Transform>(t.grandchild)->translation.y = 9;
         },
         [](World& w, const Tree& t) { w.insert(t.child, placed(1, 2, 0.25f, 2)); }},
        {"a global written from outside", [](World& w, const Tree& t) { w.get<GlobalTransform>(t.child)->matrix[3].x = 99; }},
        {"a global inserted again", [](World& w, const Tree& t) { w.insert(t.grandchild, GlobalTransform{}); }},
        {"a child spawned under a parent by command",
         [](World& w, const Tree& t) { Commands(w).spawn(placed(2, 0), Visibility::Inherited).set_parent(t.grandchild); }},
        {"a children list given anew",
         [](World& w, const Tree& t) { w.insert(t.other_root, Children{{t.grandchild, t.other_leaf}}); }},
        {"the same value written again",
         [](World& w, const Tree& t) {
             const Transform same = *w.get<Transform>(t.root);
             *w.get<Transform>(t.root) = same;
             *w.get<Visibility>(t.child) = *w.get<Visibility>(t.child);
             for (Transform& transform : Query<Transform>(w)) transform.scale = glm::vec3{transform.scale};
         }},
        {"a zero written over as minus zero",
         [](World& w, const Tree& t) { w.get<Transform>(t.other_root)->translation.z = -0.0f; }},
        {"a cycle made of a subtree",
         [](World& w, const Tree& t) {
             // The child is parented under its own grandchild, and the grandchild moves as well;
             // the tracked world must end as the reference does.
             w.set_parent(t.child, t.grandchild);
             w.get<Transform>(t.grandchild)->translation.x = 5;
         }},
    };
    // Each case starts on fresh twins: grow, one frame, the change, a frame, the follow-up, a
    // frame.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Twins twins;
        const Tree tree = twins.both(grow);
        twins.step_and_compare();
        twins.both([&](World& w) { c.change(w, tree); });
        twins.step_and_compare();
        twins.both([&](World& w) { c.then(w, tree); });
        twins.step_and_compare();
    }
}

// A seeded walk of random changes, each made the way the game or a system may make it.
class RandomChanges {
public:
    // A fixed seed for mt19937 makes each walk repeat exactly.
    RandomChanges(Twins& twins, const unsigned seed) : twins_(twins), random_(seed) {}

    void step() {
        // One to three changes are made between frames, so changes within a frame combine.
        const int changes = pick(1, 3);
        for (int i = 0; i < changes; ++i) change();
        twins_.step_and_compare();
    }

private:
    // Both bounds are inclusive.
    int pick(const int low, const int high) { return std::uniform_int_distribution(low, high)(random_); }
    // Halves from -20 to 20, all exact as floats, so positions carry no rounding in their input.
    float coordinate() { return static_cast<float>(pick(-40, 40)) * 0.5f; }

    // Any alive entity, named in both worlds by the same id.
    std::optional<Entity> any() {
        // Draws from the reference world's entities, which step_and_compare has shown to be the
        // tracked world's too.
        const auto alive = twins_.reference.world().entities();
        if (alive.empty()) return std::nullopt;
        return alive[static_cast<std::size_t>(pick(0, static_cast<int>(alive.size()) - 1))];
    }

    // Angles 0 to 6 radians and scales 0.5 to 2, both in steps of 0.5.
    Transform random_transform() {
        return placed(coordinate(), coordinate(), static_cast<float>(pick(0, 12)) * 0.5f,
                      static_cast<float>(pick(1, 4)) * 0.5f);
    }
    Visibility random_visibility() { return static_cast<Visibility>(pick(0, 2)); }

    // Every random choice is drawn before both() runs, so the two worlds get the same values;
    // drawing inside the lambda would give each world different ones.
    void change() {
        const std::size_t alive = twins_.reference.world().entities().size();
        // With fewer than 4 alive, only kind 0 is chosen, which needs no existing entity. With 4
        // or more, any() always returns a value, so the *a and *b below are set.
        const int kind = alive < 4 ? 0 : pick(0, 13);
        const std::optional<Entity> a = any();
        const std::optional<Entity> b = any();
        const Transform transform = random_transform();
        const Visibility visibility = random_visibility();
        // Roughly five spawns in six get a transform and three in four a visibility; half the
        // changes that offer a choice go through Commands.
        const bool with_transform = pick(0, 5) != 0;
        const bool with_visibility = pick(0, 3) != 0;
        const bool by_command = pick(0, 1) == 0;
        twins_.both([&](World& w) {
            switch (kind) {
                case 0:
                case 1: {
                    const Entity e = w.spawn();
                    if (with_transform) w.insert(e, transform);
                    if (with_visibility) w.insert(e, visibility);
                    // b was drawn before the spawn, so the new entity is never its own parent.
                    if (b && kind == 1) w.set_parent(e, *b);
                    return;
                }
                case 2:
                case 3:
                    if (Transform* t = w.get<Transform>(*a)) *t = transform;
                    return;
                case 4:
                    if (Transform* t = w.get<Transform>(*a)) t->translation.x += 1;
                    return;
                case 5:
                    if (by_command) {
                        // a and b are drawn independently, so they may be the same entity or a
                        // descendant and its ancestor; both worlds get the same request either
                        // way.
                        Commands(w).entity(*a).set_parent(*b);
                    } else {
                        w.set_parent(*a, *b);
                    }
                    return;
                case 6:
                    if (by_command) {
                        Commands(w).entity(*a).remove_parent();
                    } else {
                        w.remove_parent(*a);
                    }
                    return;
                case 7:
                    if (Visibility* v = w.get<Visibility>(*a)) *v = visibility;
                    return;
                case 8:
                    if (by_command) {
                        Commands(w).entity(*a).despawn();
                    } else {
                        w.despawn(*a);
                    }
                    return;
                case 9:
                    if (by_command) {
                        // By command this spawns a new child under a; directly it inserts a
                        // transform on a, over any it had.
                        Commands(w).spawn(transform, visibility).set_parent(*a);
                    } else {
                        w.insert(*a, transform);
                    }
                    return;
                case 10:
                    // with_transform is reused as the coin: most often the Transform goes,
                    // otherwise the Visibility.
                    if (with_transform) {
                        w.remove<Transform>(*a);
                    } else {
                        w.remove<Visibility>(*a);
                    }
                    return;
                case 11:
                    // Every transform reached for writing, the held one moved a little.
                    for (auto [e, t] : Query<Entity, Transform>(w)) {
                        // Every transform is reached for writing, but only a's value changes.
                        if (e == *a) t.translation.y += 0.5f;
                    }
                    return;
                case 12:
                    // The global is written from outside, which the next frame must overwrite as
                    // the reference does.
                    if (GlobalTransform* g = w.get<GlobalTransform>(*a)) g->matrix[3].y += 1;
                    return;
                default:
                    // Kind 13: a visibility inserted directly, or a transform inserted by command.
                    if (with_visibility) {
                        w.insert(*a, visibility);
                    } else {
                        Commands(w).entity(*a).insert(transform);
                    }
                    return;
            }
        });
    }

    Twins& twins_;
    std::mt19937 random_;
};

TEST(PropagationByChanges, MatchesAFullRecomputationOverRandomChanges) {
    // Five seeds of 400 frames each.
    for (const unsigned seed : {1u, 2u, 3u, 17u, 2024u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Twins twins;
        RandomChanges changes(twins, seed);
        // The walk stops at the first failure, so the trace stays short; HasFailure covers the
        // whole test, so a later seed then runs no frames.
        for (int frame = 0; frame < 400 && !::testing::Test::HasFailure(); ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            changes.step();
        }
    }
}

}  // namespace
}  // namespace fw
