#pragma once

#include "framework/core/time.hpp"
#include "framework/core/visibility.hpp"
#include "framework/ecs/system_param.hpp"
#include "src/scene_manager/components.hpp"

namespace scene_manager {

// System (PreUpdate): advances the timer of every pending entity with `SpawnDelay` and
// reveals the entity once its timer has finished.
void spawn_delay(fw::Query<fw::Entity, SpawnDelay, fw::Visibility, fw::With<Pending>> pending, fw::Res<fw::Time> time,
                 fw::Commands commands);

// System (PreUpdate): for every unread `FinishEvent`, counts down each pending entity with
// `SpawnOnFinished` and reveals those whose count has run out.
void spawn_on_finished(fw::EventReader<FinishEvent> finished, fw::Commands commands,
                       fw::Query<fw::Entity, fw::Visibility, SpawnOnFinished, fw::With<Pending>> pending);

}  // namespace scene_manager
