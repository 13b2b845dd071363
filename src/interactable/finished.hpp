#pragma once

#include "framework/ecs/query.hpp"
#include "framework/ecs/system_param.hpp"
#include "src/interactable/components.hpp"
#include "src/scene_manager/components.hpp"

namespace interactable {

// System (PostUpdate): sends `FinishEvent` in every frame in which there is an active
// weldable item and every one is welded.
void finished(fw::Query<const Weldable, fw::Without<scene_manager::Pending>> weldables,
              fw::EventWriter<scene_manager::FinishEvent> events);

}  // namespace interactable
