#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>

#include "framework/core/transform.hpp"
#include "framework/ecs/query.hpp"
#include "framework/ecs/world.hpp"

namespace {

struct Velocity {
    glm::vec3 value{1.0f, 2.0f, 0.0f};
};

struct Acceleration {
    glm::vec3 value{0.0f, -9.8f, 0.0f};
};

constexpr std::size_t entity_count = 10'000;
constexpr float step = 1.0f / 60.0f;

// Every entity moves; every `accelerated_every`-th one also accelerates, interleaved so that
// a filtering query cannot skip whole runs.
void populate(fw::World& world, std::size_t accelerated_every) {
    for (std::size_t i = 0; i < entity_count; ++i) {
        const fw::Entity entity = world.spawn(fw::Transform{}, Velocity{});
        if (i % accelerated_every == 0) world.insert(entity, Acceleration{});
    }
}

// The matches counted once up front, so a query that silently skips entities is reported
// instead of looking fast.
template <class... Ts>
bool matches(fw::World& world, std::size_t expected, benchmark::State& state) {
    std::size_t found = 0;
    for ([[maybe_unused]] auto&& item : fw::Query<Ts...>(world)) ++found;
    if (found == expected) return true;
    state.SkipWithError("the query does not match the entities it should");
    return false;
}

void BM_QueryTwoComponents(benchmark::State& state) {
    fw::World world;
    populate(world, 1);
    if (!matches<fw::Transform, const Velocity>(world, entity_count, state)) return;
    for (auto _ : state) {
        for (auto [transform, velocity] : fw::Query<fw::Transform, const Velocity>(world)) {
            transform.translation += velocity.value * step;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * entity_count));
}
BENCHMARK(BM_QueryTwoComponents);

void BM_QueryThreeComponents(benchmark::State& state) {
    fw::World world;
    populate(world, 1);
    if (!matches<fw::Transform, Velocity, const Acceleration>(world, entity_count, state)) return;
    for (auto _ : state) {
        for (auto [transform, velocity, acceleration] : fw::Query<fw::Transform, Velocity, const Acceleration>(world)) {
            velocity.value += acceleration.value * step;
            transform.translation += velocity.value * step;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * entity_count));
}
BENCHMARK(BM_QueryThreeComponents);

// Half carry the third component. The query iterates the smallest required storage, so it
// walks the 5,000 accelerated entities rather than testing all 10,000.
void BM_QueryThreeComponentsHalfMatch(benchmark::State& state) {
    fw::World world;
    populate(world, 2);
    constexpr std::size_t matched = entity_count / 2;
    if (!matches<fw::Transform, Velocity, const Acceleration>(world, matched, state)) return;
    for (auto _ : state) {
        for (auto [transform, velocity, acceleration] : fw::Query<fw::Transform, Velocity, const Acceleration>(world)) {
            velocity.value += acceleration.value * step;
            transform.translation += velocity.value * step;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * matched));
}
BENCHMARK(BM_QueryThreeComponentsHalfMatch);

// The same half, excluded instead: no storage holds only the matches, so the query walks
// all 10,000 and rejects every other one. Items count the entities examined.
void BM_QueryWithoutHalf(benchmark::State& state) {
    fw::World world;
    populate(world, 2);
    if (!matches<fw::Transform, const Velocity, fw::Without<Acceleration>>(world, entity_count / 2, state)) return;
    for (auto _ : state) {
        for (auto [transform, velocity] : fw::Query<fw::Transform, const Velocity, fw::Without<Acceleration>>(world)) {
            transform.translation += velocity.value * step;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * entity_count));
}
BENCHMARK(BM_QueryWithoutHalf);

}  // namespace
