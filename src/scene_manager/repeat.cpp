#include "src/scene_manager/elements.hpp"

namespace scene_manager {

void Repeat::spawn(std::vector<fw::Entity>& spawned, fw::Commands& commands, const fw::AssetServer& assets,
                   fw::Assets<fw::Mesh>& meshes, fw::Assets<interactable::cable::CableMat>& materials,
                   const float z) const {
    // The copies fill the open interval above z at equal steps, the last in front.
    const auto steps = static_cast<float>(count + 1);
    for (std::uint64_t m = 1; m <= count; ++m) {
        element->spawn(spawned, commands, assets, meshes, materials, z + static_cast<float>(m) / steps);
    }
}

void Repeat::preload(const fw::AssetServer& assets, std::vector<fw::Handle<fw::Image>>& preloaded) const {
    element->preload(assets, preloaded);
}

}  // namespace scene_manager
