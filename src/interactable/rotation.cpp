/*
 * Quaternion helpers for turning items in the plane. `rotation_about_z` builds a turn about the
 * depth axis, and `nlerp` eases toward it.
 */
#include "src/interactable/rotation.hpp"

#include <cmath>

namespace interactable {

glm::quat rotation_about_z(const float angle) {
    const float half = angle / 2.0f;
    return {std::cos(half), 0.0f, 0.0f, std::sin(half)};
}

glm::quat nlerp(const glm::quat from, glm::quat to, const float t) {
    if (std::signbit(glm::dot(from, to))) to = -to;
    const glm::quat q = from + (to - from) * t;
    return q / glm::length(q);
}

}  // namespace interactable
