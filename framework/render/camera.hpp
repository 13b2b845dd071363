#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <tuple>

#include "framework/core/transform.hpp"
#include "framework/ecs/required.hpp"

namespace fw {

// Component: a 2D camera looking down the depth axis. It shows one world unit per logical
// pixel, centred on its transform, and the depths from `near` to `far` around it.
struct Camera2d {
    float near = -1000.0f;
    float far = 1000.0f;
};

// World to clip space for a camera placed at `placement` over a view of `logical_size`.
glm::mat4 view_projection(const Camera2d& camera, const GlobalTransform& placement, glm::vec2 logical_size);

}  // namespace fw

// A camera sits somewhere: the origin unless placed.
template <>
struct fw::RequiredComponents<fw::Camera2d> {
    using type = std::tuple<Transform>;
};
