#include "framework/core/transform.hpp"

namespace fw {

Transform Transform::from_xyz(const float x, const float y, const float z) {
    return from_translation(glm::vec3{x, y, z});
}

Transform Transform::from_translation(const glm::vec3 t) {
    Transform transform;
    transform.translation = t;
    return transform;
}

glm::mat4 Transform::matrix() const {
    // translation * rotation * scale, built in place: scaling the rotation's columns is
    // rotation * scale, and the last column is the translation.
    glm::mat4 m = glm::mat4_cast(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = glm::vec4{translation, 1.0f};
    return m;
}

glm::vec3 Transform::transform_point(const glm::vec3 p) const { return rotation * (scale * p) + translation; }

GlobalTransform GlobalTransform::from(const Transform& t) { return GlobalTransform{t.matrix()}; }

glm::vec3 GlobalTransform::translation() const { return glm::vec3{matrix[3]}; }

GlobalTransform GlobalTransform::mul(const Transform& child) const { return GlobalTransform{matrix * child.matrix()}; }

glm::vec3 GlobalTransform::transform_point(const glm::vec3 p) const { return glm::vec3{matrix * glm::vec4{p, 1.0f}}; }

}  // namespace fw
