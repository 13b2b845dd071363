#pragma once

#include <glm/gtc/quaternion.hpp>

namespace interactable {

// The turn by `angle` radians about the depth axis.
glm::quat rotation_about_z(float angle);

// The normalised linear interpolation from `from` toward `to` by `t`, which is not clamped:
// above 1 it overshoots `to`. `to` is negated first when the sign bit of the two's dot
// product is set, so that the shorter way is taken.
glm::quat nlerp(glm::quat from, glm::quat to, float t);

}  // namespace interactable
