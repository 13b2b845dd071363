#pragma once

#include "framework/core/transform.hpp"
#include "framework/ecs/query.hpp"
#include "framework/ecs/system_param.hpp"
#include "src/interactable/components.hpp"
#include "src/interactable/dragable.hpp"
#include "src/interactable/sounds.hpp"
#include "src/scene_manager/components.hpp"

namespace interactable {

// System (Update): snaps every loose item that has come closer to its point than the radius
// onto the point, welded for good, and empties the selection.
void connect(fw::Query<fw::Transform, Weldable, const Connect, fw::Without<scene_manager::Pending>> items,
             fw::EventWriter<SoundEvent> sounds, fw::ResMut<dragable::Selected> selected);

}  // namespace interactable
