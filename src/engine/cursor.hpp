#pragma once

#include <glm/vec2.hpp>

#include "framework/core/transform.hpp"
#include "framework/ecs/query.hpp"
#include "framework/ecs/system_param.hpp"
#include "framework/render/camera.hpp"
#include "framework/window/cursor_icon.hpp"
#include "framework/window/window.hpp"

namespace engine {

// Resource: the cursor in world space, and the shape the game wants it to show.
struct Mouse {
    glm::vec2 position{100.0f, 0.0f};  // the last known world position
    glm::vec2 delta{0.0f, 0.0f};       // `position` minus its value at the previous frame
    fw::CursorIcon icon = fw::CursorIcon::Default;
};

// System (PreUpdate): hands `Mouse::icon` to the primary window, then, through each 2D
// camera, turns the window's cursor into the world position and this frame's movement. A
// cursor outside the window leaves the position where it was.
void cursor_position(fw::Query<fw::Window, fw::With<fw::PrimaryWindow>> windows,
                     fw::Query<const fw::Transform, fw::With<fw::Camera2d>> cameras, fw::ResMut<Mouse> mouse,
                     fw::Local<glm::vec2> previous);

}  // namespace engine
