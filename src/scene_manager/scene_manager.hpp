#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/assets/asset_server.hpp"
#include "framework/assets/assets.hpp"
#include "framework/assets/handle.hpp"
#include "framework/assets/image.hpp"
#include "framework/ecs/commands.hpp"
#include "framework/ecs/entity.hpp"
#include "framework/render/mesh.hpp"
#include "src/interactable/cable.hpp"

namespace scene_manager {

// One element of a scene: it spawns its entities, and requests its pictures ahead of time.
class SceneElement {
public:
    virtual ~SceneElement() = default;

    // Creates the element's entities at depth `z` through `commands`, appending every one
    // of them, children included, to `spawned`.
    virtual void spawn(std::vector<fw::Entity>& spawned, fw::Commands& commands, const fw::AssetServer& assets,
                       fw::Assets<fw::Mesh>& meshes, fw::Assets<interactable::cable::CableMat>& materials,
                       float z) const = 0;

    // Requests the element's pictures, appending each handle to `preloaded`.
    virtual void preload(const fw::AssetServer& assets, std::vector<fw::Handle<fw::Image>>& preloaded) const = 0;
};

// One scene of the story: its elements, the first in front, and whether it moves on by
// itself once finished.
struct Scene {
    std::vector<std::unique_ptr<SceneElement>> elements{};
    bool auto_advance = false;
};

// Resource: the story, the entities of the scene being played, and the pictures requested
// for the scene after it.
struct SceneManager {
    std::vector<Scene> scenes{};
    std::vector<fw::Entity> spawned{};
    std::vector<fw::Handle<fw::Image>> preloaded{};
    std::uint64_t current = 0;
};

// Replaces the scene being played by scene `index`, in one batch of commands. An index past
// the story prints one line naming it and changes nothing.
void load_scene(SceneManager& manager, std::uint64_t index, fw::Commands& commands, const fw::AssetServer& assets,
                fw::Assets<fw::Mesh>& meshes, fw::Assets<interactable::cable::CableMat>& materials);

// Despawns the scene being played and drops the preloaded pictures; `current` stays.
void despawn_scene(SceneManager& manager, fw::Commands& commands);

// Spawns `elements` from the last to the first at depths 0, 1, 2 and up.
void spawn_scene_elements(const std::vector<std::unique_ptr<SceneElement>>& elements, fw::Commands& commands,
                          const fw::AssetServer& assets, std::vector<fw::Entity>& spawned, fw::Assets<fw::Mesh>& meshes,
                          fw::Assets<interactable::cable::CableMat>& materials);

}  // namespace scene_manager
