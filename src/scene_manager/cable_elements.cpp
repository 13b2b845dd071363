#include "src/scene_manager/cable_elements.hpp"

#include <glm/vec3.hpp>
#include <utility>

#include "framework/render/material.hpp"
#include "src/interactable/components.hpp"
#include "src/interactable/dragable.hpp"
#include "src/scene_manager/sprite_entity.hpp"

namespace scene_manager {

using interactable::Connect;
using interactable::Weldable;
using interactable::cable::CableMat;

namespace {

// What both cable kinds share: the strip and its two end items.
struct Strip {
    std::string_view cable_image;
    std::string_view end_image;
    std::uint64_t segments;
    float length;
    float width;
};

// How one end item starts: where it lies, its nail and whether it is fixed there already.
struct End {
    glm::vec2 at;
    Connect nail;
    bool welded;
};

// A triangle strip of two vertices per point, laid out by the shader; only the texture
// coordinates are real: u runs along the strip, v across it.
fw::Mesh strip_mesh(const std::uint64_t segments) {
    const std::size_t vertices = 2 * segments;
    fw::Mesh mesh{.topology = fw::PrimitiveTopology::TriangleStrip,
                  .positions = std::vector<glm::vec3>(vertices),
                  .normals = std::vector<glm::vec3>(vertices)};
    mesh.uvs.reserve(vertices);
    for (std::size_t i = 0; i < vertices; ++i) {
        mesh.uvs.emplace_back(static_cast<float>(i / 2) / static_cast<float>(segments), static_cast<float>(i % 2));
    }
    return mesh;
}

// Spawns the cable entity and its ends A and B; lists end A, end B, then the cable.
void spawn_cable(std::vector<fw::Entity>& spawned, fw::Commands& commands, const fw::AssetServer& assets,
                 fw::Assets<fw::Mesh>& meshes, fw::Assets<CableMat>& materials, const float z, const Strip& strip,
                 const End& a, const End& b) {
    // A row of placeholder points until the cable physics lays the string out.
    std::vector<glm::vec2> points;
    points.reserve(strip.segments);
    for (std::uint64_t j = 0; j < strip.segments; ++j) points.emplace_back(static_cast<float>(j) * strip.length, 0.0f);

    const fw::Handle<fw::Mesh> mesh = meshes.add(strip_mesh(strip.segments));
    const fw::Handle<CableMat> material =
        materials.add(CableMat{assets.load<fw::Image>(strip.cable_image), std::move(points), strip.width});
    const fw::Entity cable =
        commands
            .spawn(fw::Mesh2d{mesh}, fw::MeshMaterial2d<CableMat>{material}, fw::Transform::from_xyz(0.0f, 0.0f, z),
                   fw::Visibility::Visible, interactable::cable::PhysicsCable{strip.segments, a.at, b.at, strip.length},
                   interactable::Physics{})
            .id();

    const fw::Handle<fw::Image> end_image = assets.load<fw::Image>(strip.end_image);
    const auto spawn_end = [&](const End& end, const float depth, const bool is_a) {
        spawn_sprite(spawned, commands, fw::Sprite{.image = end_image, .flip_y = !is_a}, {end.at, z + depth},
                     fw::Visibility::Visible, interactable::RotateMoveDir{}, interactable::dragable::Dragable{},
                     interactable::cable::PhysicsCableEnd{cable, is_a}, end.nail, Weldable{end.welded});
    };
    spawn_end(a, 0.5f, true);
    spawn_end(b, 0.9f, false);
    spawned.push_back(cable);
}

void preload_strip(const fw::AssetServer& assets, std::vector<fw::Handle<fw::Image>>& preloaded,
                   const std::string_view cable_image, const std::string_view end_image) {
    preload_picture(assets, preloaded, cable_image);
    preload_picture(assets, preloaded, end_image);
}

}  // namespace

void LooseCable::spawn(std::vector<fw::Entity>& spawned, fw::Commands& commands, const fw::AssetServer& assets,
                       fw::Assets<fw::Mesh>& meshes, fw::Assets<CableMat>& materials, const float z) const {
    // The depth spreads the loose ends of a scene's cables to different heights.
    const End a{{0.0f, 30.0f * z - 100.0f}, {end_a.point, end_a.radius}, false};
    const End b{{100.0f, 30.0f * z - 200.0f}, {end_b.point, end_b.radius}, false};
    spawn_cable(spawned, commands, assets, meshes, materials, z, {cable_image, end_image, segments, length, width}, a,
                b);
}

void LooseCable::preload(const fw::AssetServer& assets, std::vector<fw::Handle<fw::Image>>& preloaded) const {
    preload_strip(assets, preloaded, cable_image, end_image);
}

void PinnedCable::spawn(std::vector<fw::Entity>& spawned, fw::Commands& commands, const fw::AssetServer& assets,
                        fw::Assets<fw::Mesh>& meshes, fw::Assets<CableMat>& materials, const float z) const {
    // End A is on its nail from the start.
    const End a{anchor, {anchor, 1.0f}, true};
    const End b{{100.0f, 0.0f}, {end_b.point, end_b.radius}, false};
    spawn_cable(spawned, commands, assets, meshes, materials, z, {cable_image, end_image, segments, length, width}, a,
                b);
}

void PinnedCable::preload(const fw::AssetServer& assets, std::vector<fw::Handle<fw::Image>>& preloaded) const {
    preload_strip(assets, preloaded, cable_image, end_image);
}

}  // namespace scene_manager
