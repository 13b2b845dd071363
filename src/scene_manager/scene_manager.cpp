#include "src/scene_manager/scene_manager.hpp"

#include <iostream>
#include <utility>

namespace scene_manager {

namespace {

// Plain despawns: welded and attached children are listed themselves.
void despawn_all(const std::vector<fw::Entity>& entities, fw::Commands& commands) {
    for (const fw::Entity entity : entities) commands.entity(entity).despawn();
}

}  // namespace

void load_scene(SceneManager& manager, const std::uint64_t index, fw::Commands& commands, const fw::AssetServer& assets,
                fw::Assets<fw::Mesh>& meshes, fw::Assets<interactable::cable::CableMat>& materials) {
    // Only a damaged progress file names a scene past the end; the game stays where it is.
    if (index >= manager.scenes.size()) {
        std::cout << "no scene with index " << index << '\n';
        return;
    }
    despawn_all(std::exchange(manager.spawned, {}), commands);
    manager.current = index;
    spawn_scene_elements(manager.scenes[index].elements, commands, assets, manager.spawned, meshes, materials);
}

void despawn_scene(SceneManager& manager, fw::Commands& commands) {
    const std::vector<fw::Entity> taken = std::exchange(manager.spawned, {});
    manager.preloaded.clear();
    despawn_all(taken, commands);
}

void spawn_scene_elements(const std::vector<std::unique_ptr<SceneElement>>& elements, fw::Commands& commands,
                          const fw::AssetServer& assets, std::vector<fw::Entity>& spawned, fw::Assets<fw::Mesh>& meshes,
                          fw::Assets<interactable::cable::CableMat>& materials) {
    // The last element lies at the back; each element gets a whole depth of its own.
    std::uint64_t z = 0;
    for (auto element = elements.rbegin(); element != elements.rend(); ++element, ++z) {
        (*element)->spawn(spawned, commands, assets, meshes, materials, static_cast<float>(z));
    }
}

}  // namespace scene_manager
