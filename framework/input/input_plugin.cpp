/*
 * Registers the keyboard, mouse-button and gamepad event types with the app when the plugin is
 * built; it adds no systems.
 */
#include "framework/input/input_plugin.hpp"

#include "framework/app/app.hpp"
#include "framework/input/gamepad.hpp"
#include "framework/input/keyboard.hpp"
#include "framework/input/mouse.hpp"

namespace fw {

void InputPlugin::build(App& app) {
    app.add_event<KeyboardInput>();
    app.add_event<MouseButtonInput>();
    app.add_event<GamepadEvent>();
}

}  // namespace fw
