/*
 * Tests deferred Commands: code and systems queue spawns, component and resource changes, and
 * parent links, and the World stays untouched until apply_commands. Within a schedule, changes
 * appear only after the schedule that queued them finishes. Across systems they apply in the order
 * the systems ran, and within a batch in the order queued. A spawn reserves its entity id at once,
 * so later commands can name it. Commands naming an entity that is dead by the time they apply are
 * skipped, including an id whose slot another entity now uses.
 */
#include "framework/ecs/commands.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "framework/app/app.hpp"
#include "framework/ecs/query.hpp"
#include "framework/ecs/schedule.hpp"

namespace fw::commands_test {

using ::testing::ElementsAre;

struct Health {
    int value = 0;
};
// Empty types used only as tags on entities.
struct Armor {};
struct Marker {};
struct Target {};
// Never attached to any entity, so removing it exercises a type the world never had.
struct Unused {};
struct Score {
    int value = 0;
};
struct Banner {
    std::string text;
};
// An empty resource that is inserted and then removed within one batch.
struct Weather {};

// Returns nullopt when the entity lacks Health, so one EXPECT checks both presence and value.
std::optional<int> health_of(const World& world, Entity entity) {
    const Health* health = world.get<Health>(entity);
    return health ? std::optional(health->value) : std::nullopt;
}

template <class Q>
int count(const Q& query) {
    int n = 0;
    for (auto&& item : query) {
        // Each query item is only counted. The cast keeps an unused-variable warning away.
        static_cast<void>(item);
        ++n;
    }
    return n;
}

// What `look` saw on one run.
struct Sighting {
    int markers;
    int healthy_targets;
    int score;
    // Defaulted equality lets ElementsAre compare whole sightings.
    friend bool operator==(const Sighting&, const Sighting&) = default;
};
struct Sightings {
    std::vector<Sighting> seen;
};

void queue_changes(Query<Entity, With<Target>> targets, Commands commands) {
    commands.spawn(Marker{});
    for (const Entity target : targets) commands.entity(target).insert(Health{5});
    commands.insert_resource(Score{2});
}

void look(Query<const Marker> markers, Query<const Health, With<Target>> healthy, Res<Score> score,
          ResMut<Sightings> sightings) {
    sightings->seen.push_back({count(markers), count(healthy), score->value});
}

TEST(Commands, TakeEffectAfterTheScheduleThatQueuedThem) {
    App app;
    app.insert_resource(Score{1}).insert_resource(Sightings{});
    app.world().spawn(Target{});
    // look runs twice per frame: after queue_changes in the same Update, and again in PostUpdate.
    app.add_systems(Update, queue_changes, system(look).after(queue_changes));
    app.add_systems(PostUpdate, look);

    app.update(seconds(0.016));

    // The later system of the same schedule sees none of it; the next schedule sees all of it.
    EXPECT_THAT(app.world().resource<Sightings>()->seen, ElementsAre(Sighting{0, 0, 1}, Sighting{1, 1, 2}));
}

void bid_two(Commands commands) { commands.insert_resource(Score{2}); }
void bid_three(Commands commands) { commands.insert_resource(Score{3}); }

TEST(Commands, FromSeveralSystemsApplyInRunOrder) {
    struct Case {
        const char* name;
        void (*add)(Schedule&);
        int score;
    };
    // Both systems insert Score, so the later one to apply wins. In registration order bid_three
    // runs last, giving 3. With bid_two after bid_three, bid_two's 2 wins.
    const Case cases[] = {
        {"registration order",
         [](Schedule& s) {
             s.add(system(bid_two));
             s.add(system(bid_three));
         },
         3},
        {"constrained order",
         [](Schedule& s) {
             s.add(system(bid_two).after(bid_three));
             s.add(system(bid_three));
         },
         2},
    };
    for (const Case& c : cases) {
        World world;
        Schedule schedule("Update");
        c.add(schedule);
        schedule.run(world);
        ASSERT_NE(world.resource<Score>(), nullptr) << c.name;
        EXPECT_EQ(world.resource<Score>()->value, c.score) << c.name;
    }
}

TEST(Commands, ApplyInTheOrderQueued) {
    struct Case {
        const char* name;
        void (*queue)(Commands&, Entity entity, Entity parent);
        std::optional<int> health;
        bool has_parent;
    };
    const Case cases[] = {
        {"insert then remove", [](Commands& c, Entity e, Entity) { c.entity(e).insert(Health{2}).remove<Health>(); },
         std::nullopt, false},
        {"remove then insert", [](Commands& c, Entity e, Entity) { c.entity(e).remove<Health>().insert(Health{2}); }, 2,
         false},
        {"insert twice",
         [](Commands& c, Entity e, Entity) {
             c.entity(e).insert(Health{2});
             c.entity(e).insert(Health{3});
         },
         3, false},
        {"set parent then remove parent",
         [](Commands& c, Entity e, Entity p) { c.entity(e).set_parent(p).remove_parent(); }, 1, false},
        {"remove parent then set parent",
         [](Commands& c, Entity e, Entity p) { c.entity(e).remove_parent().set_parent(p); }, 1, true},
    };
    for (const Case& c : cases) {
        World world;
        // Starting at Health 1 shows any command that was applied too early.
        const Entity entity = world.spawn(Health{1});
        const Entity parent = world.spawn();
        Commands commands(world);
        c.queue(commands, entity, parent);

        // Before apply_commands each case must see the world unchanged.
        EXPECT_EQ(health_of(world, entity), 1) << c.name << ": applied before apply_commands";
        EXPECT_FALSE(world.has<Parent>(entity)) << c.name << ": applied before apply_commands";
        world.apply_commands();
        EXPECT_EQ(health_of(world, entity), c.health) << c.name;
        EXPECT_EQ(world.has<Parent>(entity), c.has_parent) << c.name;
        // Parent links go both ways, so the parent's Children must follow the child's Parent.
        EXPECT_EQ(world.has<Children>(parent), c.has_parent) << c.name;
    }
}

TEST(Commands, ASpawnHandsOutItsIdAtOnce) {
    World world;
    const Entity existing = world.spawn();
    Commands commands(world);
    // The id exists before apply_commands, but the world does not contain it yet.
    const Entity parent = commands.spawn(Health{1}).id();
    const Entity child = commands.spawn().id();
    EXPECT_NE(parent, child);
    EXPECT_NE(parent, existing);
    EXPECT_NE(child, existing);
    EXPECT_FALSE(world.contains(parent));
    EXPECT_FALSE(world.contains(child));

    // Later commands of the same batch can already name them.
    commands.entity(child).insert(Armor{}).set_parent(parent);
    commands.entity(parent).insert(Health{2});
    const Entity adopted = commands.spawn().id();
    commands.entity(parent).add_child(adopted);
    world.apply_commands();

    // Entities appear in spawn order, with the three queued spawns after the existing one.
    EXPECT_THAT(world.entities(), ElementsAre(existing, parent, child, adopted));
    EXPECT_TRUE(world.has<Armor>(child));
    EXPECT_EQ(health_of(world, parent), 2);
    ASSERT_TRUE(world.has<Parent>(child));
    EXPECT_EQ(world.get<Parent>(child)->entity, parent);
    ASSERT_TRUE(world.has<Children>(parent));
    // child comes first, through set_parent, and adopted second, through add_child, in the order
    // the commands were queued.
    EXPECT_THAT(world.get<Children>(parent)->entities, ElementsAre(child, adopted));
}

TEST(Commands, SpawnThenDespawnLeavesNoEntity) {
    World world;
    const Entity kept = world.spawn();
    Commands commands(world);
    // The spawned entity's id stays readable after despawn, but it must never become a live
    // entity.
    EntityCommands spawned = commands.spawn(Health{1});
    spawned.despawn();
    world.apply_commands();

    EXPECT_FALSE(world.contains(spawned.id()));
    EXPECT_THAT(world.entities(), ElementsAre(kept));
    EXPECT_TRUE(Query<const Health>(world).is_empty());
}

TEST(Commands, RemovingAComponentTheEntityLacksChangesNothing) {
    World world;
    const Entity holder = world.spawn(Health{7});
    const Entity bare = world.spawn(Armor{});
    Commands commands(world);
    commands.entity(bare).remove<Health>();
    // Removing a component type the entity lacks, or one never used at all, changes nothing.
    commands.entity(bare).remove<Unused>();  // a type no entity ever had
    world.apply_commands();

    EXPECT_THAT(world.entities(), ElementsAre(holder, bare));
    EXPECT_TRUE(world.has<Armor>(bare));
    EXPECT_FALSE(world.has<Health>(bare));
    EXPECT_EQ(health_of(world, holder), 7);
}

TEST(Commands, NamingADeadEntityAreSkipped) {
    World world;
    const Entity parent = world.spawn();
    const Entity stale = world.spawn(Health{1});
    world.despawn(stale);
    const Entity reuser = world.spawn(Health{5});
    // The point is a stale id whose slot another entity now fills, so the test stops if the slot
    // was not reused.
    ASSERT_EQ(reuser.index, stale.index) << "the test needs the freed slot to be reused";
    const Entity doomed = world.spawn();

    Commands commands(world);
    commands.entity(stale).insert(Health{9}, Armor{});
    commands.entity(stale).remove<Health>();
    commands.entity(stale).set_parent(parent);
    commands.entity(parent).add_child(stale);
    commands.entity(stale).remove_parent();
    commands.entity(stale).despawn();
    // The named parent is dead, so reuser must not gain a Parent.
    commands.entity(reuser).set_parent(stale);
    // Dead by the time its later commands apply.
    commands.entity(doomed).despawn();
    commands.entity(doomed).insert(Health{3});
    commands.entity(doomed).set_parent(parent);
    world.apply_commands();

    // Only parent and reuser are left, with reuser keeping Health 5 and no Armor or parent link.
    EXPECT_THAT(world.entities(), ElementsAre(parent, reuser));
    EXPECT_FALSE(world.contains(stale));
    EXPECT_FALSE(world.contains(doomed));
    EXPECT_EQ(health_of(world, reuser), 5);
    EXPECT_FALSE(world.has<Armor>(reuser));
    EXPECT_FALSE(world.has<Parent>(reuser));
    EXPECT_FALSE(world.has<Children>(parent));
    EXPECT_TRUE(Query<const Armor>(world).is_empty());
}

TEST(Commands, InsertAndRemoveResourcesInOrder) {
    World world;
    world.insert_resource(Score{1});
    Commands commands(world);
    commands.insert_resource(Score{2});
    commands.insert_resource(Banner{"kept"});
    commands.insert_resource(Weather{});
    commands.remove_resource<Weather>();
    // Before apply_commands the old Score stays and no Banner exists.
    EXPECT_EQ(world.resource<Score>()->value, 1);
    EXPECT_EQ(world.resource<Banner>(), nullptr);

    world.apply_commands();
    ASSERT_NE(world.resource<Score>(), nullptr);
    EXPECT_EQ(world.resource<Score>()->value, 2);
    ASSERT_NE(world.resource<Banner>(), nullptr);
    EXPECT_EQ(world.resource<Banner>()->text, "kept");
    // Weather was inserted and then removed in the same batch, so it ends up absent.
    EXPECT_EQ(world.resource<Weather>(), nullptr);
}

}  // namespace fw::commands_test
