#pragma once

#include "framework/assets/assets.hpp"
#include "framework/assets/image.hpp"
#include "framework/ecs/query.hpp"
#include "framework/ecs/system_param.hpp"
#include "framework/render/sprite.hpp"
#include "src/interactable/dragable.hpp"

namespace scene_manager {

// System (PreUpdate): gives every draggable item the half size of its picture once the
// picture has loaded, pending and welded items too, every frame.
void bounds(fw::Query<interactable::dragable::Dragable, const fw::Sprite> items, fw::Res<fw::Assets<fw::Image>> images);

}  // namespace scene_manager
