// The headless cost of one frame of every game system, scene by scene: the scene standing
// still, and with an item held and moved every frame (what a player mostly does).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <glm/vec2.hpp>

#include "framework/app/app.hpp"
#include "tests/support/headless_game.hpp"
#include "tests/support/player.hpp"
#include "tests/support/working_folder.hpp"

namespace {

using game::test_support::Player;

void BM_SceneFrame(benchmark::State& state) {
    const auto scene = static_cast<std::uint8_t>(state.range(0));
    const bool dragging = state.range(1) != 0;
    const game::test_support::WorkingFolder folder;
    fw::App app;
    game::test_support::assemble_headless(app);
    Player player(app);
    player.frame();
    player.settle();
    player.continue_at(scene);
    if (dragging && !player.hold_an_item()) {
        state.SkipWithError("nothing to hold");
        return;
    }
    // The held item goes to and fro by a few pixels; a still scene just runs its frames.
    glm::vec2 step{3.0f, 2.0f};
    const glm::vec2 start = player.cursor();
    for (auto _ : state) {
        if (!dragging) {
            player.frame();
            continue;
        }
        player.jump_to(start + step);
        step = -step;
    }
    state.counters["entities"] = static_cast<double>(app.world().entities().size());
}
BENCHMARK(BM_SceneFrame)
    ->ArgsProduct({benchmark::CreateDenseRange(0, 27, 1), {0, 1}})
    ->ArgNames({"scene", "dragging"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
