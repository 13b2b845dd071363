#include "framework/render/camera.hpp"

#include <glm/gtc/matrix_transform.hpp>

namespace fw {

glm::mat4 view_projection(const Camera2d& camera, const GlobalTransform& placement, glm::vec2 logical_size) {
    const glm::vec2 half = logical_size * 0.5f;
    // Every depth from near to far around the camera stays inside the clip volume.
    const glm::mat4 projection = glm::ortho(-half.x, half.x, -half.y, half.y, camera.near, camera.far);
    return projection * glm::inverse(placement.matrix);
}

}  // namespace fw
