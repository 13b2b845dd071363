#pragma once

#include <glm/vec3.hpp>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/assets/asset_server.hpp"
#include "framework/assets/handle.hpp"
#include "framework/assets/image.hpp"
#include "framework/core/transform.hpp"
#include "framework/core/visibility.hpp"
#include "framework/ecs/commands.hpp"
#include "framework/ecs/entity.hpp"
#include "framework/render/sprite.hpp"

namespace scene_manager {

// Spawns one scene entity: `sprite` at `translation`, unrotated and unscaled, with the
// further `components`, and lists it in `spawned` at once.
template <class... C>
fw::Entity spawn_sprite(std::vector<fw::Entity>& spawned, fw::Commands& commands, fw::Sprite sprite,
                        const glm::vec3 translation, const fw::Visibility visibility, C... components) {
    const fw::Entity entity = commands
                                  .spawn(std::move(sprite), fw::Transform::from_translation(translation), visibility,
                                         std::move(components)...)
                                  .id();
    spawned.push_back(entity);
    return entity;
}

// A sprite of the picture at `image`, untinted and unflipped, at the picture's own size.
inline fw::Sprite picture(const fw::AssetServer& assets, const std::string_view image) {
    return fw::Sprite{.image = assets.load<fw::Image>(image)};
}

// Requests the picture at `image` and keeps its handle in `preloaded`.
inline void preload_picture(const fw::AssetServer& assets, std::vector<fw::Handle<fw::Image>>& preloaded,
                            const std::string_view image) {
    preloaded.push_back(assets.load<fw::Image>(image));
}

}  // namespace scene_manager
