#include "src/engine/cursor.hpp"

#include <glm/vec3.hpp>
#include <optional>

namespace engine {

namespace {

// The quotient of a single-precision value by the scale factor, worked in double and kept in single.
float unscale(const float physical, const double scale) { return static_cast<float>(physical / scale); }

// The cursor relative to the window centre in logical pixels, y up; none while it is not
// over the window.
std::optional<glm::vec3> centred_cursor(const fw::Window& window) {
    if (!window.cursor_position || !window.contains(*window.cursor_position)) return std::nullopt;
    const double scale = window.effective_scale_factor();
    const float x = unscale(static_cast<float>(window.cursor_position->x), scale);
    const float y = unscale(static_cast<float>(window.cursor_position->y), scale);
    const float width = unscale(static_cast<float>(window.physical_width), scale);
    const float height = unscale(static_cast<float>(window.physical_height), scale);
    return glm::vec3(x - width * 0.5f, height * 0.5f - y, 0.0f);
}

}  // namespace

void cursor_position(fw::Query<fw::Window, fw::With<fw::PrimaryWindow>> windows,
                     fw::Query<const fw::Transform, fw::With<fw::Camera2d>> cameras, const fw::ResMut<Mouse> mouse,
                     const fw::Local<glm::vec2> previous) {
    fw::Window& window = windows.single();
    // Every frame, so that the window always shows what the game last chose.
    window.cursor_icon = mouse->icon;
    const std::optional<glm::vec3> centred = centred_cursor(window);
    for (const fw::Transform& camera : cameras) {
        if (centred) {
            const glm::vec3 world = camera.transform_point(*centred);
            mouse->position = glm::vec2(world.x, world.y);
        }
        mouse->delta = mouse->position - *previous;
        *previous = mouse->position;
    }
}

}  // namespace engine
