#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <tuple>

#include "framework/ecs/required.hpp"

namespace fw {

// Component: placement relative to the parent (or the world, without one).
struct Transform {
    glm::vec3 translation{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // w first: the identity
    glm::vec3 scale{1.0f};

    // Placed at (x, y, z), no rotation, unit scale.
    static Transform from_xyz(float x, float y, float z);
    // Placed at t, no rotation, unit scale.
    static Transform from_translation(glm::vec3 t);

    // The local matrix: scale first, then rotation, then translation.
    glm::mat4 matrix() const;
    // Where p lands: rotation * (scale * p) + translation.
    glm::vec3 transform_point(glm::vec3 p) const;
};

// Component: placement in the world, written by transform propagation.
struct GlobalTransform {
    glm::mat4 matrix{1.0f};

    // The world placement of an entity without a parent.
    static GlobalTransform from(const Transform& t);

    // The world position: the matrix's last column.
    glm::vec3 translation() const;
    // The world placement of a child with local placement `child`: this * child.matrix().
    GlobalTransform mul(const Transform& child) const;
    // Where the point p lands in the world.
    glm::vec3 transform_point(glm::vec3 p) const;
};

}  // namespace fw

// Every entity with a Transform gets the world placement that propagation writes.
template <>
struct fw::RequiredComponents<fw::Transform> {
    using type = std::tuple<GlobalTransform>;
};
