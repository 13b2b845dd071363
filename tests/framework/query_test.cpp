/*
 * Checks Query's compile-time item types and its run-time matching against a small World. A
 * fixture spawns five live entities with different mixes of Pos, Vel and Frozen plus one despawned
 * entity, and each case compares iteration, contains and is_empty so that all three agree. Other
 * tests cover Option fetches, writes through mutable fetches, get and single on one entity, and
 * that iteration order depends only on the world's history of spawns, inserts, removals and
 * despawns.
 */
#include "framework/ecs/query.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <type_traits>
#include <vector>

namespace fw::query_test {

using ::testing::UnorderedElementsAreArray;

struct Pos {
    int x = 0;
};
struct Vel {
    int value = 0;
};
struct Frozen {};
struct Unused {};

// What iteration yields: a bare fetch when there is one, else the tuple of fetches.
static_assert(std::is_same_v<Query<Pos>::Item, Pos&>);
static_assert(std::is_same_v<Query<const Pos>::Item, const Pos&>);
static_assert(std::is_same_v<Query<Entity>::Item, Entity>);
// Option turns a fetch into a pointer that is null when the component is absent; filters such as
// Without add nothing to the item.
static_assert(std::is_same_v<Query<Option<const Pos>, Without<Frozen>>::Item, const Pos*>);
static_assert(
    std::is_same_v<Query<Entity, Pos, Option<const Vel>, With<Frozen>>::Item, std::tuple<Entity, Pos&, const Vel*>>);
// Maybe is what get answers for a single reference fetch: a pointer, null when the entity does not
// match.
static_assert(std::is_same_v<Query<Pos>::Maybe, Pos*>);

template <class Item>
Entity entity_of(const Item& item) {
    // A query whose only fetch is Entity yields the bare Entity; every other query in this file
    // puts Entity first in a tuple.
    if constexpr (std::is_same_v<Item, Entity>) {
        return item;
    } else {
        return std::get<0>(item);
    }
}

// A query's answers, asked three ways.
struct Matches {
    std::vector<Entity> iterated;
    std::vector<Entity> contained;
    bool is_empty;
};

template <class... Ts>
Matches matches(World& world) {
    // Entity always comes first, so every case can report which entities matched.
    const Query<Entity, Ts...> query(world);
    Matches m{{}, {}, query.is_empty()};
    for (const auto& item : query) m.iterated.push_back(entity_of(item));
    // contains is asked for each entity the world lists, so a match that iteration skipped, or the
    // reverse, shows up as a difference between the two lists.
    for (const Entity entity : world.entities()) {
        if (query.contains(entity)) m.contained.push_back(entity);
    }
    return m;
}

template <class... Ts>
std::vector<Entity> walk(World& world) {
    std::vector<Entity> order;
    for (const auto& item : Query<Entity, Ts...>(world)) order.push_back(entity_of(item));
    return order;
}

// Five alive entities with mixed components, and one that died with all of them.
class QueryWorld : public ::testing::Test {
protected:
    // Declared first, so the world exists before the entity members below are initialised from it
    // in declaration order.
    World world;
    const Entity a = world.spawn(Pos{1}, Vel{10});
    const Entity b = world.spawn(Pos{2});
    // Has every component some case asks for, so it would show up in many cases if despawning left
    // anything behind.
    const Entity gone = world.spawn(Pos{99}, Vel{99}, Frozen{});
    const Entity c = world.spawn(Pos{3}, Vel{30}, Frozen{});
    const Entity d = world.spawn(Vel{40});
    const Entity e = world.spawn();

    // Despawned here rather than never spawned, so the fixture checks that a dead entity's
    // components no longer match.
    void SetUp() override { ASSERT_TRUE(world.despawn(gone)); }
};

TEST_F(QueryWorld, FiltersAndFetchesSelect) {
    struct Case {
        const char* name;
        Matches (*run)(World&);
        std::vector<Entity> expected;
    };
    const Case cases[] = {
        {"Entity", matches<>, {a, b, c, d, e}},
        {"With<Vel>", matches<With<Vel>>, {a, c, d}},
        {"Without<Vel>", matches<Without<Vel>>, {b, e}},
        {"const Pos, Without<Frozen>", matches<const Pos, Without<Frozen>>, {a, b}},
        {"Pos, const Vel", matches<Pos, const Vel>, {a, c}},
        {"With<Pos>, With<Vel>, Without<Frozen>", matches<With<Pos>, With<Vel>, Without<Frozen>>, {a}},
        {"Option<const Vel>", matches<Option<const Vel>>, {a, b, c, d, e}},
        {"Option<Pos>, Without<Frozen>", matches<Option<Pos>, Without<Frozen>>, {a, b, d, e}},
        {"Without<Unused>", matches<Without<Unused>>, {a, b, c, d, e}},
        {"With<Unused>", matches<With<Unused>>, {}},
        {"const Pos, Unused", matches<const Pos, Unused>, {}},
    };
    // Unused is never inserted: Without<Unused> matches every live entity, while With<Unused> or a
    // fetch of it matches none and leaves the query empty.
    for (const Case& test : cases) {
        const Matches m = test.run(world);
        EXPECT_THAT(m.iterated, UnorderedElementsAreArray(test.expected)) << test.name;
        EXPECT_THAT(m.contained, UnorderedElementsAreArray(test.expected)) << test.name;
        EXPECT_EQ(m.is_empty, test.expected.empty()) << test.name;
    }
}

TEST_F(QueryWorld, OptionFetchesAPointerOrNull) {
    std::map<Entity, const Vel*> fetched;
    for (const auto [entity, pos, vel] : Query<Entity, const Pos, Option<const Vel>>(world)) fetched[entity] = vel;

    // Three live entities carry Pos: a, b and c; d has only Vel.
    ASSERT_EQ(fetched.size(), 3u);
    // The pointer equals the one World::get gives, so the Option fetch points at the stored
    // component.
    EXPECT_EQ(fetched.at(a), world.get<Vel>(a));
    EXPECT_EQ(fetched.at(b), nullptr);
    EXPECT_EQ(fetched.at(c), world.get<Vel>(c));
}

TEST_F(QueryWorld, WritesThroughMutableFetchesPersist) {
    // Worked result: a ends at 1+100+10 = 111, b at 2+100 = 102 with no Vel, c at 3+100+30 = 133;
    // d has no Pos and gets its Vel set to -1 by the third loop, while e matches it with a null
    // pointer and is skipped.
    for (Pos& pos : Query<Pos>(world)) pos.x += 100;
    for (const auto [pos, vel] : Query<Pos, const Vel>(world)) pos.x += vel.value;
    for (Vel* vel : Query<Option<Vel>, Without<Pos>>(world)) {
        if (vel) vel->value = -1;
    }

    EXPECT_EQ(world.get<Pos>(a)->x, 111);
    EXPECT_EQ(world.get<Pos>(b)->x, 102);
    EXPECT_EQ(world.get<Pos>(c)->x, 133);
    // a's Vel stays 10 because the third query excludes entities with Pos.
    EXPECT_EQ(world.get<Vel>(a)->value, 10);
    EXPECT_EQ(world.get<Vel>(d)->value, -1);
}

TEST_F(QueryWorld, GetAnswersOnlyForAliveMatches) {
    const Query<Entity, const Pos, const Vel, Without<Frozen>> moving(world);
    // A match gives an optional tuple whose references point at the stored components.
    const auto item = moving.get(a);
    ASSERT_TRUE(item.has_value());
    EXPECT_EQ(std::get<0>(*item), a);
    EXPECT_EQ(&std::get<1>(*item), world.get<Pos>(a));
    EXPECT_EQ(&std::get<2>(*item), world.get<Vel>(a));
    // b lacks Vel, c is Frozen, d lacks Pos, e has nothing and gone is dead, so none of them
    // answers.
    for (const Entity other : {b, c, d, e, gone}) EXPECT_FALSE(moving.get(other).has_value());

    // A single reference fetch answers with a pointer into the storage.
    const Query<Pos> positions(world);
    EXPECT_EQ(positions.get(b), world.get<Pos>(b));
    EXPECT_EQ(positions.get(d), nullptr);
    // A despawned entity gives null, like one that never had the component.
    EXPECT_EQ(positions.get(gone), nullptr);
}

TEST_F(QueryWorld, SingleYieldsTheOnlyMatch) {
    // c is the only live entity with Frozen; gone had it too but is despawned.
    const auto [entity, pos] = Query<Entity, const Pos, With<Frozen>>(world).single();
    EXPECT_EQ(entity, c);
    EXPECT_EQ(pos.x, 3);
}

using QueryWorldDeathTest = QueryWorld;

TEST_F(QueryWorldDeathTest, SingleStopsUnlessExactlyOneMatches) {
    // The message names the fetched type and says whether no entity or several matched;
    // Query<const Pos> matches a, b and c.
    EXPECT_DEATH((Query<const Pos, With<Unused>>(world).single()), "Pos.*none");
    EXPECT_DEATH(Query<const Pos>(world).single(), "Pos.*several");
}

// Spawns, inserts, removes and despawns enough to reorder storages and reuse slots.
void history(World& world) {
    // Keeps the first eight handles so the later steps can pick them by index.
    std::vector<Entity> spawned;
    for (int i = 0; i < 8; ++i) spawned.push_back(world.spawn(Pos{i}));
    for (int i = 0; i < 8; i += 3) world.insert(spawned[i], Vel{i});
    world.despawn(spawned[2]);
    world.remove<Pos>(spawned[4]);
    world.spawn(Pos{20}, Vel{20});
    world.insert(spawned[5], Frozen{});
    world.remove<Vel>(spawned[0]);
    world.despawn(spawned[1]);
    world.spawn(Vel{30});
    world.insert(spawned[7], Pos{70});
}

TEST(QueryOrder, IsTheSameForTheSameHistory) {
    World first;
    World second;
    history(first);
    history(second);

    const auto positions = walk<const Pos>(first);
    // Requiring more than three positions stops an empty or tiny walk, which would compare equal
    // trivially, from passing.
    ASSERT_GT(positions.size(), 3u);
    EXPECT_EQ(positions, walk<const Pos>(second));
    // The two worlds' orders are compared only with each other: the test fixes that the order is
    // reproducible, not what it is.
    EXPECT_EQ(walk<>(first), walk<>(second));
    EXPECT_EQ((walk<Option<const Vel>, Without<Frozen>>(first)), (walk<Option<const Vel>, Without<Frozen>>(second)));
    EXPECT_EQ((walk<const Vel, Option<const Pos>>(first)), (walk<const Vel, Option<const Pos>>(second)));
}

}  // namespace fw::query_test
