#pragma once

#include <glm/vec2.hpp>

#include "framework/app/app.hpp"
#include "framework/ecs/events.hpp"
#include "framework/ecs/query.hpp"
#include "framework/ecs/system_param.hpp"
#include "framework/input/gamepad.hpp"
#include "framework/input/held_inputs.hpp"
#include "framework/input/keyboard.hpp"
#include "framework/input/mouse.hpp"
#include "framework/window/window.hpp"

namespace fw::sdl {

class SdlContext;

// Sets the window's physical size to `drawable` pixels and its scale factor to the pixels
// per window coordinate of a window of `points`. An empty window (a minimised one) keeps the
// factor it had, so that nothing divides by zero while it is down.
void set_window_size(Window& window, glm::ivec2 drawable, glm::ivec2 points);

// Reads the primary window's size in physical pixels and its scale factor from SDL.
void read_window_size(const SdlContext& sdl, Window& window);

// System (First, after the input events' buffer swaps): takes every waiting SDL event and
// turns it into input events, window state and, for a closed window, `AppExit`; a window
// exposed or resized is marked exposed. When the window loses the keyboard, is hidden or is
// minimised, every key and button held is released, with its release event, as if the player
// had let go; the player's own release of it, coming later, is then not sent again.
void pump_events(ResMut<SdlContext> sdl, Query<Window, With<PrimaryWindow>> windows, EventWriter<KeyboardInput> keys,
                 EventWriter<MouseButtonInput> mouse_buttons, EventWriter<GamepadEvent> gamepads,
                 EventWriter<AppExit> exit, Local<HeldInputs> held);

}  // namespace fw::sdl
