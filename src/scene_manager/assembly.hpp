#pragma once

#include "framework/assets/asset_server.hpp"
#include "framework/core/transform.hpp"
#include "framework/ecs/system_param.hpp"
#include "framework/render/sprite.hpp"
#include "src/interactable/components.hpp"
#include "src/interactable/sounds.hpp"
#include "src/scene_manager/components.hpp"

namespace scene_manager {

// System (Update): attaches every loose assembly that lies within 100 of the first receiver
// with its number: it becomes the receiver's child at its offset, welded, with a click.
void connection(
    fw::Query<const ConnectTo, fw::Transform, interactable::Weldable, fw::Entity, fw::Without<Pending>> assemblies,
    fw::Query<const fw::GlobalTransform, fw::Entity, const Connection, fw::Without<Pending>> receivers,
    fw::EventWriter<interactable::SoundEvent> sounds, fw::Commands commands);

// System (Update): shows the picture of `SwitchOnWeld` on every welded entity that has one,
// once.
void switch_on_weld(fw::Query<fw::Sprite, const interactable::Weldable, fw::Entity, const SwitchOnWeld> entities,
                    fw::Res<fw::AssetServer> assets, fw::Commands commands);

}  // namespace scene_manager
