#include <benchmark/benchmark.h>

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "framework/app/app.hpp"
#include "framework/core/time.hpp"
#include "framework/ecs/system_param.hpp"

namespace {

struct Counter {
    std::uint64_t runs = 0;
};

// One instance per N, so each is a system of its own rather than one function added again.
template <int N>
void trivial(fw::ResMut<Counter> counter) {
    ++counter->runs;
}

template <int... N>
void add_trivial_systems(fw::App& app, std::integer_sequence<int, N...>) {
    app.add_systems(fw::Update, trivial<N>...);
}

// A frame of `Count` trivial systems; with none, what a frame costs the app by itself.
template <int Count>
void BM_FrameOfTrivialSystems(benchmark::State& state) {
    fw::App app;
    app.insert_resource(Counter{});
    add_trivial_systems(app, std::make_integer_sequence<int, Count>{});
    const fw::Duration frame = fw::seconds(1.0 / 60);
    // The first frame runs start-up and fixes the order; only steady frames are timed.
    app.update(frame);
    const Counter& counter = *app.world().resource<Counter>();

    for (auto _ : state) {
        app.update(frame);
        benchmark::DoNotOptimize(counter.runs);
    }

    // Distinct names mean distinct functions: identical bodies were not folded into one.
    const std::vector<std::string> order = app.schedule(fw::Update).order();
    const std::set<std::string> names(order.begin(), order.end());
    const auto frames = static_cast<std::uint64_t>(state.iterations()) + 1;
    if (names.size() != Count || counter.runs != frames * Count) {
        state.SkipWithError("not every system ran once a frame");
    }
    if constexpr (Count > 0) state.SetItemsProcessed(state.iterations() * Count);
}
BENCHMARK_TEMPLATE(BM_FrameOfTrivialSystems, 0);
BENCHMARK_TEMPLATE(BM_FrameOfTrivialSystems, 100);

}  // namespace
