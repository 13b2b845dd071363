/*
 * Reveals hidden pending scene entities by setting their visibility to Inherited and dropping
 * Pending. spawn_delay does this when an entity's timer finishes. spawn_on_finished does it after
 * enough FinishEvents.
 */
#include "src/scene_manager/reveal.hpp"

namespace scene_manager {

void spawn_delay(fw::Query<fw::Entity, SpawnDelay, fw::Visibility, fw::With<Pending>> pending,
                 const fw::Res<fw::Time> time, fw::Commands commands) {
    for (auto [entity, delay, visibility] : pending) {
        if (!delay.timer.tick(time->delta).finished()) continue;
        // The timer stays; without `Pending` the entity leaves this query for good.
        commands.entity(entity).remove<Pending>();
        visibility = fw::Visibility::Inherited;
    }
}

void spawn_on_finished(fw::EventReader<FinishEvent> finished, fw::Commands commands,
                       fw::Query<fw::Entity, fw::Visibility, SpawnOnFinished, fw::With<Pending>> pending) {
    for ([[maybe_unused]] const FinishEvent& event : finished.read()) {
        for (auto [entity, visibility, spawn] : pending) {
            // Each event spends one unit of the count, so a count of 1 lets one event pass and
            // reveals on the second.
            if (spawn.count > 0) {
                --spawn.count;
                continue;
            }
            commands.entity(entity).remove<Pending>().remove<SpawnOnFinished>();
            visibility = fw::Visibility::Inherited;
        }
    }
}

}  // namespace scene_manager
