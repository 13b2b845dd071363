/*
 * Turns each frame's keyboard, mouse-button and gamepad events into per-action flags, and gives
 * the controls menu text for actions and bindings. handle_input clears the one-frame state, then
 * hands every event to a per-device handler. That handler scans all seven bindings and calls apply
 * on each match, so one input bound to several actions sets each of them. The pressed array is
 * never reset here, so a held input stays down across frames until its release arrives.
 */
#include "src/engine/input_handler.hpp"

#include <string>

#include "framework/app/app.hpp"
#include "framework/ecs/fail.hpp"

namespace engine::input_handler {

namespace {

// Indexed by index_of, so the order must follow the Action enumerators.
constexpr std::array<std::string_view, action_count> action_names = {
    "MenuClick", "PickUp", "Weld", "NextLevel", "Unweld", "WeldAll", "Menu",
};

// A press or a release of action `i`'s input.
void apply(InputHandler& handler, const std::size_t i, const bool down) {
    // A release leaves just_pressed set, so a press and a release in the same frame report both
    // just flags, with pressed false.
    if (down) {
        handler.just_pressed[i] = true;
        handler.pressed[i] = true;
    } else {
        handler.just_released[i] = true;
        handler.pressed[i] = false;
    }
}

// A key counts as the last input only while some action is bound to a key.
void handle_key(const InputMap& map, InputHandler& handler, const fw::KeyboardInput& event) {
    // An event without a key code changes nothing, not even last_input.
    if (!event.key_code) return;
    const KeyboardBinding input{*event.key_code};
    for (std::size_t i = 0; i < action_count; ++i) {
        const auto* binding = std::get_if<KeyboardBinding>(&map.bindings[i]);
        if (!binding) continue;
        if (*binding == input) apply(handler, i, event.state == fw::ButtonState::Pressed);
        // Set for every keyboard-bound action, matching or not, so any key, bound or not, becomes
        // last_input for the controls menu to capture.
        handler.last_input = input;
    }
}

// A mouse button counts as the last input only when it matches a binding.
void handle_mouse_button(const InputMap& map, InputHandler& handler, const fw::MouseButtonInput& event) {
    const MouseBinding input{event.button};
    for (std::size_t i = 0; i < action_count; ++i) {
        const auto* binding = std::get_if<MouseBinding>(&map.bindings[i]);
        if (!binding || *binding != input) continue;
        apply(handler, i, event.state == fw::ButtonState::Pressed);
        handler.last_input = *binding;
    }
}

// Every value change of a bound button counts; above half way is down. A gamepad button
// counts as the last input only while some action is bound to a gamepad button.
void handle_gamepad(const InputMap& map, InputHandler& handler, const fw::GamepadEvent& event) {
    const auto* change = std::get_if<fw::GamepadButtonChangedEvent>(&event.event);
    if (!change) return;
    // Equality includes the gamepad, so the same button on a different pad does not fire the
    // action.
    const GamepadBinding input{change->gamepad, change->button};
    // Not a number falls on the released side with everything at or below 0.5.
    const bool down = change->value > 0.5f;
    for (std::size_t i = 0; i < action_count; ++i) {
        const auto* binding = std::get_if<GamepadBinding>(&map.bindings[i]);
        if (!binding) continue;
        // For example, a value of 0.6 presses the action and 0.5 releases it.
        if (*binding == input) apply(handler, i, down);
        handler.last_input = input;
    }
}

std::string mouse_button_text(const fw::MouseButton button) {
    switch (button.kind) {
        case fw::MouseButtonKind::Left:
            return "Left";
        case fw::MouseButtonKind::Right:
            return "Right";
        case fw::MouseButtonKind::Middle:
            return "Middle";
        case fw::MouseButtonKind::Other:
            return "Other(" + std::to_string(button.number) + ")";
    }
    // Reached only when the kind holds a value outside the four enumerators.
    fw::fail("mouse button kind " + std::to_string(static_cast<unsigned>(button.kind)) + " is outside the numbering");
}

std::string gamepad_button_text(const fw::GamepadButton button) {
    const std::string name(fw::gamepad_button_name(button.kind));
    if (button.kind != fw::GamepadButtonKind::Other) return name;
    return name + "(" + std::to_string(button.number) + ")";
}

}  // namespace

void handle_input(const fw::Res<InputMap> map, const fw::ResMut<InputHandler> handler,
                  fw::EventReader<fw::KeyboardInput> keys, fw::EventReader<fw::MouseButtonInput> mouse_buttons,
                  fw::EventReader<fw::GamepadEvent> gamepads) {
    // Cleared before any event is read, so these reflect only this frame's events.
    handler->just_pressed = {};
    handler->just_released = {};
    handler->last_input.reset();
    // Later events overwrite last_input, so within one frame a gamepad event outranks a mouse
    // click, which outranks a key.
    for (const fw::KeyboardInput& event : keys.read()) handle_key(*map, *handler, event);
    for (const fw::MouseButtonInput& event : mouse_buttons.read()) handle_mouse_button(*map, *handler, event);
    for (const fw::GamepadEvent& event : gamepads.read()) handle_gamepad(*map, *handler, event);
}

void InputHandlerPlugin::build(fw::App& app) {
    // Default-made: every flag false and no last input.
    app.insert_resource(InputHandler{});
    app.add_systems(fw::PreUpdate, handle_input);
}

std::string_view action_name(const Action action) {
    const std::size_t i = index_of(action);
    // Action's storage is one byte, so a converted value from 7 to 255 reaches this check.
    if (i >= action_count) fw::fail("action " + std::to_string(i) + " is not one of the seven");
    return action_names[i];
}

std::string describe_binding(const Binding& binding) {
    if (const auto* key = std::get_if<KeyboardBinding>(&binding)) return std::string(fw::key_name(key->key_code));
    if (const auto* mouse = std::get_if<MouseBinding>(&binding)) return mouse_button_text(mouse->button) + " mouse";
    const auto& pad = std::get<GamepadBinding>(binding);
    return "GamepadButton { gamepad: " + std::to_string(pad.gamepad.id) +
           ", button_type: " + gamepad_button_text(pad.button) + " }";
}

}  // namespace engine::input_handler
