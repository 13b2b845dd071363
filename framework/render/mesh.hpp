#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <tuple>
#include <vector>

#include "framework/assets/handle.hpp"
#include "framework/core/transform.hpp"
#include "framework/core/visibility.hpp"
#include "framework/ecs/required.hpp"

namespace fw {

// How a mesh's vertices form triangles.
enum class PrimitiveTopology { TriangleList, TriangleStrip };

// Asset: vertices without an index list; every attribute has one value per vertex. Once a
// renderer holds them they are freed here; a change through `Assets<Mesh>::get_mut` gives
// them all again.
struct Mesh {
    PrimitiveTopology topology = PrimitiveTopology::TriangleList;
    std::vector<glm::vec3> positions{};
    std::vector<glm::vec3> normals{};
    std::vector<glm::vec2> uvs{};
};

// Component: the mesh an entity draws with its material (see `MeshMaterial2d`).
struct Mesh2d {
    Handle<Mesh> mesh{};
};

}  // namespace fw

// A mesh is placed and can be hidden.
template <>
struct fw::RequiredComponents<fw::Mesh2d> {
    using type = std::tuple<Transform, Visibility>;
};
