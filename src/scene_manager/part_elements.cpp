// The loose puzzle parts, laid out in a pile at the left of the window.
#include <cmath>
#include <utility>

#include "src/interactable/dragable.hpp"
#include "src/scene_manager/elements.hpp"
#include "src/scene_manager/sprite_entity.hpp"

namespace scene_manager {

using interactable::MultiTarget;
using interactable::Target;
using interactable::Weldable;
using interactable::dragable::Dragable;

namespace {

// Every loose part starts shown and unwelded, with its box sized once its picture is in.
template <class... C>
void spawn_part(std::vector<fw::Entity>& spawned, fw::Commands& commands, const fw::AssetServer& assets,
                const std::string_view image, const float z, C... components) {
    // The depth `z` also picks the spot in the pile, through pile_position. The extra components
    // are taken by value and moved on after Dragable and Weldable.
    spawn_sprite(spawned, commands, picture(assets, image), pile_position(z), fw::Visibility::Inherited, Dragable{},
                 Weldable{}, std::move(components)...);
}

}  // namespace

// Depths fill rows of three. The column is the whole depth mod 3, and each row is 150 higher than
// the one before. Depths 3, 4 and 5 give columns 0, 1 and 2, x of -540, -460 and -380, and the
// same y of (3-0)*50-240 = -90. Depth 2.5 takes column 0 and y -115. The depth itself is kept as
// the z of the position.
glm::vec3 pile_position(const float i) {
    // Fractional depths (repeated copies) take the column of the next whole depth.
    const float ceiling = std::ceil(i);
    // Zero and negative depths are clamped to column 0 here, because converting a negative float
    // to an unsigned integer is undefined.
    const std::uint64_t whole = ceiling > 0.0f ? static_cast<std::uint64_t>(ceiling) : 0;
    const auto column = static_cast<float>(whole % 3);
    return {column * 80.0f - 540.0f, (i - column) * 50.0f - 240.0f, i};
}

// The mesh and material pools go unused. The part is one sprite entity whose Target holds the
// element's target and radius.
void TargetPart::spawn(std::vector<fw::Entity>& spawned, fw::Commands& commands, const fw::AssetServer& assets,
                       fw::Assets<fw::Mesh>&, fw::Assets<interactable::cable::CableMat>&, const float z) const {
    spawn_part(spawned, commands, assets, image, z, Target{target, radius});
}

// Each part kind requests its single picture, so preloading and spawning load the same path.
void TargetPart::preload(const fw::AssetServer& assets, std::vector<fw::Handle<fw::Image>>& preloaded) const {
    preload_picture(assets, preloaded, image);
}

void MultiTargetPart::spawn(std::vector<fw::Entity>& spawned, fw::Commands& commands, const fw::AssetServer& assets,
                            fw::Assets<fw::Mesh>&, fw::Assets<interactable::cable::CableMat>&, const float z) const {
    spawn_part(spawned, commands, assets, image, z, MultiTarget(multi_target));
}

void MultiTargetPart::preload(const fw::AssetServer& assets, std::vector<fw::Handle<fw::Image>>& preloaded) const {
    preload_picture(assets, preloaded, image);
}

// Like TargetPart, with a Connection carrying the element's connection_id added before the Target.
void ConnectionTargetPart::spawn(std::vector<fw::Entity>& spawned, fw::Commands& commands,
                                 const fw::AssetServer& assets, fw::Assets<fw::Mesh>&,
                                 fw::Assets<interactable::cable::CableMat>&, const float z) const {
    spawn_part(spawned, commands, assets, image, z, Connection{connection_id}, Target{target, radius});
}

void ConnectionTargetPart::preload(const fw::AssetServer& assets, std::vector<fw::Handle<fw::Image>>& preloaded) const {
    preload_picture(assets, preloaded, image);
}

// Like MultiTargetPart, with a Connection carrying connection_id added as well.
void ConnectionMultiTargetPart::spawn(std::vector<fw::Entity>& spawned, fw::Commands& commands,
                                      const fw::AssetServer& assets, fw::Assets<fw::Mesh>&,
                                      fw::Assets<interactable::cable::CableMat>&, const float z) const {
    spawn_part(spawned, commands, assets, image, z, Connection{connection_id}, MultiTarget(multi_target));
}

void ConnectionMultiTargetPart::preload(const fw::AssetServer& assets,
                                        std::vector<fw::Handle<fw::Image>>& preloaded) const {
    preload_picture(assets, preloaded, image);
}

}  // namespace scene_manager
