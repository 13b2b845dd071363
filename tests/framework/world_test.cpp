/*
 * Tests the ECS world in several areas. Generational entity ids stop resolving once their slot is
 * reused, and reserved ids become alive only when spawned. `Parent` and `Children` links stay
 * two-way whether changed by `set_parent`, by direct component inserts and removes, or by deferred
 * commands. Required components are added default-made, and resources are dropped newest first.
 * `Family` builds one fresh world per case, `Changes` sends each edit down either the direct or
 * the command path, and `expect_links_agree` checks the two-way rule over every live entity.
 */
#include "framework/ecs/world.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "framework/ecs/commands.hpp"
#include "framework/ecs/query.hpp"

namespace fw::world_test {

struct Health {
    int value = 0;
};

// A lamp always glows; a glow made for it starts at 3, so a default-made one is told apart
// from one the test set.
struct Glow {
    int level = 3;
};
struct Lamp {};

}  // namespace fw::world_test

// Makes `Glow` required by `Lamp`, so spawning or inserting a `Lamp` also adds a `Glow` when the
// entity has none.
template <>
struct fw::RequiredComponents<fw::world_test::Lamp> {
    using type = std::tuple<fw::world_test::Glow>;
};

namespace fw::world_test {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Returns a copy of the list, or an empty one whenever `get` finds no `Children`, so callers can
// compare without null checks.
std::vector<Entity> children_of(const World& world, Entity parent) {
    const Children* children = world.get<Children>(parent);
    return children ? children->entities : std::vector<Entity>{};
}

// Empty when `get` finds no `Parent`, which the tests read as "has no parent".
std::optional<Entity> parent_of(const World& world, Entity child) {
    const Parent* parent = world.get<Parent>(child);
    return parent ? std::optional(parent->entity) : std::nullopt;
}

TEST(Entities, AStaleIdNamesNothingOnceItsSlotIsReused) {
    World world;
    const Entity old = world.spawn(Health{1});
    ASSERT_TRUE(world.despawn(old));
    const Entity reuser = world.spawn(Health{2});
    // ASSERT rather than EXPECT, because every check below only means something if both ids share
    // an index and differ only in generation.
    ASSERT_EQ(reuser.index, old.index) << "the test needs the freed slot to be reused";

    EXPECT_NE(reuser.generation, old.generation);
    EXPECT_NE(reuser, old);
    EXPECT_FALSE(world.contains(old));
    EXPECT_TRUE(world.contains(reuser));
    EXPECT_EQ(world.get<Health>(old), nullptr);
    EXPECT_FALSE(world.has<Health>(old));
    EXPECT_EQ(Query<Health>(world).get(old), nullptr);
    // `Query<Entity>::get` yields an optional rather than a pointer, so the stale id must give an
    // empty one.
    EXPECT_FALSE(Query<Entity>(world).get(old).has_value());
    EXPECT_FALSE(Query<Entity>(world).contains(old));

    // Despawning the stale id again must not reach the entity in its slot.
    EXPECT_FALSE(world.despawn(old));
    EXPECT_TRUE(world.contains(reuser));
    ASSERT_NE(world.get<Health>(reuser), nullptr);
    EXPECT_EQ(world.get<Health>(reuser)->value, 2);
}

TEST(Entities, AReservedIdIsNotAliveUntilSpawned) {
    World world;
    const Entity reserved = world.reserve_entity();
    const Entity spawned = world.spawn();
    EXPECT_NE(reserved, spawned);
    EXPECT_FALSE(world.contains(reserved));
    EXPECT_THAT(world.entities(), ElementsAre(spawned));

    EXPECT_TRUE(world.spawn_reserved(reserved));
    EXPECT_TRUE(world.contains(reserved));
    // A second `spawn_reserved` on an id that is already alive is refused and returns false.
    EXPECT_FALSE(world.spawn_reserved(reserved));
}

// A parent with three children, given their parent in the order c1, c2, c3, and another
// entity, in a world of their own.
struct Family {
    // The constructor body runs after every member initialiser, so the world and all five entities
    // exist before the links are made.
    Family() {
        for (const Entity child : {c1, c2, c3}) world.set_parent(child, parent);
    }

    // The entities numbered 1 to 3 for c1 to c3, and 4 for the one spawned last.
    std::vector<Entity> named(const std::vector<int>& numbers) const {
        // Entity 4 is taken as `world.entities().back()`, so it names the newest spawn only while
        // `entities()` ends with it.
        const Entity numbered[] = {c1, c2, c3, world.entities().back()};
        std::vector<Entity> entities;
        // Numbers are 1-based: for example {3, 1} gives c3, then c1.
        for (const int n : numbers) entities.push_back(numbered[n - 1]);
        return entities;
    }

    // Declared before the entities, because members are initialised in declaration order and each
    // entity initialiser spawns into this world.
    World world;
    const Entity parent = world.spawn();
    const Entity other = world.spawn();
    const Entity c1 = world.spawn();
    const Entity c2 = world.spawn();
    const Entity c3 = world.spawn();
};

// Each TEST_F gets a fresh `Family`, so no test sees another's links.
class Hierarchy : public ::testing::Test, public Family {};

TEST_F(Hierarchy, SetParentAppendsToChildrenAndSetsParent) {
    EXPECT_THAT(children_of(world, parent), ElementsAre(c1, c2, c3));
    for (const Entity child : {c1, c2, c3}) EXPECT_EQ(parent_of(world, child), parent);
    EXPECT_EQ(parent_of(world, parent), std::nullopt);
}

// Setting the parent a child already has leaves c1 first; it does not move it to the end.
TEST_F(Hierarchy, SettingTheSameParentAgainKeepsTheOrder) {
    world.set_parent(c1, parent);
    EXPECT_THAT(children_of(world, parent), ElementsAre(c1, c2, c3));
}

// Moved in the order c3, then c2, so `other` lists them in that order. c1 alone stays under
// `parent`.
TEST_F(Hierarchy, ReparentingMovesTheChildToTheEndOfTheNewList) {
    world.set_parent(c3, other);
    world.set_parent(c2, other);

    EXPECT_THAT(children_of(world, parent), ElementsAre(c1));
    EXPECT_THAT(children_of(world, other), ElementsAre(c3, c2));
    EXPECT_EQ(parent_of(world, c2), other);
    EXPECT_EQ(parent_of(world, c3), other);
}

TEST_F(Hierarchy, RemoveParentUndoesBothLinks) {
    world.remove_parent(c2);

    EXPECT_EQ(parent_of(world, c2), std::nullopt);
    EXPECT_THAT(children_of(world, parent), ElementsAre(c1, c3));
}

// `parent` is itself given a parent first, so despawning it must also clear its entry in `other`'s
// list. Its children survive and only lose the link.
TEST_F(Hierarchy, DespawningTheParentOrphansItsChildren) {
    world.set_parent(parent, other);
    ASSERT_TRUE(world.despawn(parent));

    for (const Entity child : {c1, c2, c3}) {
        EXPECT_TRUE(world.contains(child));
        EXPECT_EQ(parent_of(world, child), std::nullopt);
    }
    EXPECT_THAT(children_of(world, other), IsEmpty());
}

TEST_F(Hierarchy, DespawningAChildLeavesItsParentsList) {
    ASSERT_TRUE(world.despawn(c2));

    EXPECT_THAT(children_of(world, parent), ElementsAre(c1, c3));
    EXPECT_TRUE(world.contains(parent));
}

// A link to a despawned id is ignored; c1 keeps its old parent, and the old list keeps its order.
TEST_F(Hierarchy, ADeadParentIsNotTaken) {
    const Entity gone = world.spawn();
    world.despawn(gone);
    world.set_parent(c1, gone);

    EXPECT_EQ(parent_of(world, c1), parent);
    EXPECT_THAT(children_of(world, parent), ElementsAre(c1, c2, c3));
}

// Every `Parent` is in its parent's `Children`, and every listed child names its parent.
void expect_links_agree(const World& world, const char* name) {
    // Checks both directions for each live entity; `name` labels failures with the case that
    // caused them.
    for (const Entity entity : world.entities()) {
        if (const std::optional<Entity> parent = parent_of(world, entity)) {
            EXPECT_THAT(children_of(world, *parent), ::testing::Contains(entity)) << name;
        }
        for (const Entity child : children_of(world, entity)) EXPECT_EQ(parent_of(world, child), entity) << name;
    }
}

// Inserts and removes components on the world at once, or through commands applied at once after.
struct Changes {
    World& world;
    // When true, each edit is queued through `Commands` and applied at once, so the checks that
    // follow see it either way.
    bool deferred;

    template <class C>
    void insert(Entity entity, C component) {
        if (deferred) {
            Commands(world).entity(entity).insert(std::move(component));
            world.apply_commands();
        } else {
            world.insert(entity, std::move(component));
        }
    }
    template <class C>
    void remove(Entity entity) {
        if (deferred) {
            Commands(world).entity(entity).remove<C>();
            world.apply_commands();
        } else {
            world.remove<C>(entity);
        }
    }
};

// Each case runs on both paths, so the link upkeep must hold for direct calls and for applied
// commands alike.
TEST(HierarchyLinks, StayInStepWhateverCallChangesThem) {
    struct Case {
        const char* name;
        std::function<void(Changes&, const Family&)> change;
        // Which entities (numbered as `Family::named` numbers them) end up under each.
        std::vector<int> under_parent;
        std::vector<int> under_other;
    };
    // For example, "insert Children elsewhere" gives `other` the list c3, c1, which takes them out
    // of `parent`'s list and leaves {2}. "Insert Children in place of the old" leaves c1 and c3
    // without a parent and under no one. "Spawn with Parent" appends the new entity 4 after c3.
    const std::vector<Case> cases{
        {"remove Parent, then set a new one",
         [](Changes& c, const Family& f) {
             c.remove<Parent>(f.c1);
             c.world.set_parent(f.c1, f.other);
         },
         {2, 3},
         {1}},
        {"insert Parent", [](Changes& c, const Family& f) { c.insert(f.c1, Parent{f.other}); }, {2, 3}, {1}},
        {"spawn with Parent", [](Changes& c, const Family& f) { c.world.spawn(Parent{f.parent}); }, {1, 2, 3, 4}, {}},
        {"remove Children", [](Changes& c, const Family& f) { c.remove<Children>(f.parent); }, {}, {}},
        {"insert Children elsewhere",
         [](Changes& c, const Family& f) {
             c.insert(f.other, Children{{f.c3, f.c1}});
         },
         {2},
         {3, 1}},
        {"insert Children in place of the old",
         [](Changes& c, const Family& f) { c.insert(f.parent, Children{{f.c2}}); },
         {2},
         {}},
        {"insert the entity's own Children again",
         [](Changes& c, const Family& f) { c.insert(f.parent, *c.world.get<Children>(f.parent)); },
         {1, 2, 3},
         {}},
    };
    for (const bool deferred : {false, true}) {
        SCOPED_TRACE(deferred ? "through commands" : "on the world");
        for (const Case& c : cases) {
            // A fresh family per case, so the edits of one case never reach the next.
            Family f;
            Changes changes{f.world, deferred};
            c.change(changes, f);
            EXPECT_EQ(children_of(f.world, f.parent), f.named(c.under_parent)) << c.name;
            EXPECT_EQ(children_of(f.world, f.other), f.named(c.under_other)) << c.name;
            expect_links_agree(f.world, c.name);

            // What moved away keeps following its new parent once the old one is gone.
            f.world.despawn(f.parent);
            EXPECT_EQ(children_of(f.world, f.other), f.named(c.under_other)) << c.name;
            expect_links_agree(f.world, c.name);
        }
    }
}

// A `Lamp` added at spawn or by a later insert gets a `Glow` at its default level of 3. An entity
// without `Lamp` gets no `Glow`.
TEST(RequiredComponents, AreAddedDefaultMadeWhenMissing) {
    World world;
    const Entity spawned = world.spawn(Lamp{});
    const Entity inserted = world.spawn(Health{});
    world.insert(inserted, Lamp{});

    for (const Entity lamp : {spawned, inserted}) {
        ASSERT_TRUE(world.has<Glow>(lamp));
        EXPECT_EQ(world.get<Glow>(lamp)->level, 3);
    }
    EXPECT_FALSE(world.has<Glow>(world.spawn(Health{})));
}

// An existing `Glow` is kept in every case: present before the insert, listed before or after
// `Lamp` in the same spawn, or met again when `Lamp` is inserted a second time.
TEST(RequiredComponents, KeepOneTheEntityHas) {
    World world;
    const Entity before = world.spawn(Glow{9});
    world.insert(before, Lamp{});
    const Entity glow_first = world.spawn(Glow{7}, Lamp{});
    const Entity lamp_first = world.spawn(Lamp{}, Glow{5});
    world.insert(lamp_first, Lamp{});

    EXPECT_EQ(world.get<Glow>(before)->level, 9);
    EXPECT_EQ(world.get<Glow>(glow_first)->level, 7);
    EXPECT_EQ(world.get<Glow>(lamp_first)->level, 5);
}

}  // namespace fw::world_test

namespace fw::world_test {

// Notes its name in a shared log when dropped.
template <int N>
struct Dropped {
    // Shared between the test and every instance; a null log records nothing when the object is
    // dropped.
    std::shared_ptr<std::vector<int>> log;
    explicit Dropped(std::shared_ptr<std::vector<int>> l) : log(std::move(l)) {}
    // The defaulted move leaves the source's shared_ptr empty, so moved-from temporaries log
    // nothing when they are destroyed.
    Dropped(Dropped&&) = default;
    ~Dropped() {
        if (log) log->push_back(N);
    }
};

// Insertion order is 1, 2, 3, while the first-use type ids put `Dropped<3>` first. The expected 3,
// 2, 1 therefore follows insertion, not type ids.
TEST(Resources, AreDroppedNewestFirst) {
    const auto log = std::make_shared<std::vector<int>>();
    {
        World world;
        // Type ids are handed out in first use, so the newest resource is not the highest id.
        world.insert_resource(Dropped<3>{nullptr});
        world.remove_resource<Dropped<3>>();
        world.insert_resource(Dropped<1>{log});
        world.insert_resource(Dropped<2>{log});
        world.insert_resource(Dropped<3>{log});
        world.insert_resource(Dropped<1>{log});  // replacing keeps the first insertion's place
        // Throws away anything logged before the world ends, such as the drop of the replaced
        // `Dropped<1>`. Only the drops at the end of the scope are checked.
        log->clear();
    }
    EXPECT_THAT(*log, ElementsAre(3, 2, 1));
}

}  // namespace fw::world_test
