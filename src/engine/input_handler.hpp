#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "framework/app/plugin.hpp"
#include "framework/ecs/events.hpp"
#include "framework/ecs/system_param.hpp"
#include "framework/input/gamepad.hpp"
#include "framework/input/key_code.hpp"
#include "framework/input/keyboard.hpp"
#include "framework/input/mouse.hpp"

namespace engine::input_handler {

// The seven things the player can do; the value indexes every per-action array and the
// records of the saved bindings.
enum class Action : std::uint8_t { MenuClick, PickUp, Weld, NextLevel, Unweld, WeldAll, Menu };

// The number of actions.
inline constexpr std::size_t action_count = 7;

// An action's position in the per-action arrays.
constexpr std::size_t index_of(const Action action) { return static_cast<std::size_t>(action); }

// A keyboard key bound to an action.
struct KeyboardBinding {
    fw::KeyCode key_code = fw::KeyCode::Key1;

    friend bool operator==(const KeyboardBinding&, const KeyboardBinding&) = default;
};

// A mouse button bound to an action; equal when the kinds match and, for Other, the numbers.
struct MouseBinding {
    fw::MouseButton button;

    friend bool operator==(const MouseBinding&, const MouseBinding&) = default;
};

// A button of one gamepad bound to an action; equal when the gamepads and button types
// match and, for Other, the numbers.
struct GamepadBinding {
    fw::Gamepad gamepad;
    fw::GamepadButton button;

    friend bool operator==(const GamepadBinding&, const GamepadBinding&) = default;
};

// One input: a key, a mouse button or a gamepad button. Bindings of different variants
// are never equal.
using Binding = std::variant<KeyboardBinding, MouseBinding, GamepadBinding>;

// Resource: the binding of every action, indexed by `Action`. Several actions may share
// one input; a default-made map holds the game's default bindings.
struct InputMap {
    std::array<Binding, action_count> bindings = {
        MouseBinding{{fw::MouseButtonKind::Left, 0}},   // MenuClick
        MouseBinding{{fw::MouseButtonKind::Left, 0}},   // PickUp
        MouseBinding{{fw::MouseButtonKind::Right, 0}},  // Weld
        KeyboardBinding{fw::KeyCode::Space},            // NextLevel
        KeyboardBinding{fw::KeyCode::Z},                // Unweld
        KeyboardBinding{fw::KeyCode::W},                // WeldAll
        KeyboardBinding{fw::KeyCode::Escape},           // Menu
    };
};

// Resource: the state of every action in the current frame, written by `handle_input` only.
struct InputHandler {
    // The input recorded last this frame, for the controls menu to learn; none if nothing was.
    std::optional<Binding> last_input{};
    // The action's input is held down.
    std::array<bool, action_count> pressed{};
    // A press of the action's input arrived this frame.
    std::array<bool, action_count> just_pressed{};
    // A release of the action's input arrived this frame.
    std::array<bool, action_count> just_released{};
};

// System (PreUpdate): turns this frame's keyboard, mouse button and gamepad events into the
// action flags, device by device in that order, each in arrival order.
void handle_input(fw::Res<InputMap> map, fw::ResMut<InputHandler> handler, fw::EventReader<fw::KeyboardInput> keys,
                  fw::EventReader<fw::MouseButtonInput> mouse_buttons, fw::EventReader<fw::GamepadEvent> gamepads);

// Registers `handle_input` and inserts an `InputHandler` with every flag down.
class InputHandlerPlugin : public fw::Plugin {
public:
    // Adds the resource and the system.
    void build(fw::App& app) override;
};

// The action's name as the controls menu shows it: "MenuClick", "PickUp", ...
std::string_view action_name(Action action);

// The binding as the controls menu shows it: the key's name, "Left mouse", "Other(4) mouse",
// or the gamepad's number and the button type's name.
std::string describe_binding(const Binding& binding);

}  // namespace engine::input_handler
