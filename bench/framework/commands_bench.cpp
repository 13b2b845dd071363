/*
 * Times spawning and despawning through deferred Commands on an ECS World, using 10,000 entities
 * that each carry a Transform and a Velocity. A fresh world exercises growth from empty. A world
 * that has held as many before exercises id recycling. Setup, checks and teardown run with the
 * timer paused, and each benchmark stops with an error if the world ends up with the wrong entity
 * count.
 */
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "framework/core/transform.hpp"
#include "framework/ecs/commands.hpp"
#include "framework/ecs/world.hpp"

namespace {

struct Velocity {
    glm::vec3 value{1.0f, 2.0f, 0.0f};
};

constexpr std::size_t entity_count = 10'000;

// Spawns are only queued in `commands`; nothing enters the world until `apply_commands`, so the
// timed cost covers both queueing and applying.
void spawn_through_commands(fw::World& world) {
    fw::Commands commands(world);
    for (std::size_t i = 0; i < entity_count; ++i) commands.spawn(fw::Transform{}, Velocity{});
    world.apply_commands();
}

// A level loading into an empty world: every storage and id table grows from nothing.
void BM_SpawnThroughCommands(benchmark::State& state) {
    // Held in an optional so each round builds a new world and destroys it with the timer paused,
    // leaving destruction out of the figure.
    std::optional<fw::World> world;
    for (auto _ : state) {
        state.PauseTiming();
        world.emplace();
        state.ResumeTiming();

        spawn_through_commands(*world);
        // Keeps the compiler from dropping or moving the spawn's memory writes outside the timed
        // region.
        benchmark::ClobberMemory();

        state.PauseTiming();
        // The world is reset before the check acts, so the result is kept in a flag.
        const bool spawned = world->entities().size() == entity_count;
        world.reset();
        state.ResumeTiming();
        if (!spawned) {
            state.SkipWithError("the commands did not spawn every entity");
            break;
        }
    }
    // For example, 50 iterations report 500,000 entities processed.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * entity_count));
}
BENCHMARK(BM_SpawnThroughCommands);

// A wave of spawns into a world that held as many before: ids come from the free list and
// storages already have the room, so no growth or page faults are timed.
void BM_SpawnThroughCommandsRecycled(benchmark::State& state) {
    fw::World world;
    spawn_through_commands(world);
    // The ids are copied out so the first timed round has them to despawn.
    std::vector<fw::Entity> spawned(world.entities().begin(), world.entities().end());
    for (auto _ : state) {
        state.PauseTiming();
        for (const fw::Entity entity : spawned) world.despawn(entity);
        state.ResumeTiming();

        spawn_through_commands(world);
        benchmark::ClobberMemory();

        state.PauseTiming();
        const auto alive = world.entities();
        // The ids just spawned are the ones the next round despawns.
        spawned.assign(alive.begin(), alive.end());
        state.ResumeTiming();
        if (spawned.size() != entity_count) {
            state.SkipWithError("the commands did not spawn every entity");
            break;
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * entity_count));
}
BENCHMARK(BM_SpawnThroughCommandsRecycled);

// Despawned in spawn order, so every removal moves a storage's last value into the hole.
void BM_DespawnThroughCommands(benchmark::State& state) {
    std::optional<fw::World> world;
    std::vector<fw::Entity> entities;
    entities.reserve(entity_count);
    for (auto _ : state) {
        state.PauseTiming();
        world.emplace();
        entities.clear();
        // Spawned straight on the world rather than through Commands, so only the despawn path is
        // timed.
        for (std::size_t i = 0; i < entity_count; ++i) entities.push_back(world->spawn(fw::Transform{}, Velocity{}));
        state.ResumeTiming();

        fw::Commands commands(*world);
        // Each despawn is only queued; every removal happens inside `apply_commands`.
        for (const fw::Entity entity : entities) commands.entity(entity).despawn();
        world->apply_commands();
        benchmark::ClobberMemory();

        state.PauseTiming();
        // Checks the Velocity storage as well, so a despawn that freed the id but left its
        // component is caught.
        const bool despawned = world->entities().empty() && world->storage<Velocity>()->entities().empty();
        world.reset();
        state.ResumeTiming();
        if (!despawned) {
            state.SkipWithError("the commands did not despawn every entity");
            break;
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * entity_count));
}
BENCHMARK(BM_DespawnThroughCommands);

}  // namespace
