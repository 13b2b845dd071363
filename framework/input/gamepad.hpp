#pragma once

#include <cstdint>
#include <string_view>
#include <variant>

namespace fw {

// A connected gamepad, by the platform's number for it.
struct Gamepad {
    std::uint64_t id = 0;

    friend bool operator==(const Gamepad&, const Gamepad&) = default;
};

// The type of a gamepad button; the numbers are stored in saved bindings.
enum class GamepadButtonKind : std::uint8_t {
    South = 0,
    East = 1,
    North = 2,
    West = 3,
    C = 4,
    Z = 5,
    LeftTrigger = 6,
    LeftTrigger2 = 7,
    RightTrigger = 8,
    RightTrigger2 = 9,
    Select = 10,
    Start = 11,
    Mode = 12,
    LeftThumb = 13,
    RightThumb = 14,
    DPadUp = 15,
    DPadDown = 16,
    DPadLeft = 17,
    DPadRight = 18,
    Other = 19,
};

// The number of gamepad button types: every value below it is a type.
inline constexpr std::uint8_t gamepad_button_kind_count = 20;

// The type's name ("South", ..., "Other"). A value outside the numbering stops the program.
std::string_view gamepad_button_name(GamepadButtonKind kind);

// A gamepad button: its type and, for Other, the platform's button number.
struct GamepadButton {
    GamepadButtonKind kind = GamepadButtonKind::South;
    std::uint8_t number = 0;  // only meaningful for Other

    // The types match and, for Other, the numbers too.
    friend bool operator==(const GamepadButton& a, const GamepadButton& b) {
        return a.kind == b.kind && (a.kind != GamepadButtonKind::Other || a.number == b.number);
    }
};

// The stick axes. Positive is right for x and up for y.
enum class GamepadAxis : std::uint8_t { LeftStickX, LeftStickY, RightStickX, RightStickY };

// Whether a gamepad came or went.
enum class GamepadConnection { Connected, Disconnected };

// A gamepad came or went.
struct GamepadConnectionEvent {
    Gamepad gamepad;
    GamepadConnection connection = GamepadConnection::Connected;
};

// A stick axis moved to `value`, from -1 to 1.
struct GamepadAxisChangedEvent {
    Gamepad gamepad;
    GamepadAxis axis = GamepadAxis::LeftStickX;
    float value = 0.0f;
};

// A button changed to `value`, from 0 (up) to 1 (fully down); analog triggers give the values between.
struct GamepadButtonChangedEvent {
    Gamepad gamepad;
    GamepadButton button;
    float value = 0.0f;
};

// Event: something happened on a gamepad.
struct GamepadEvent {
    std::variant<GamepadConnectionEvent, GamepadAxisChangedEvent, GamepadButtonChangedEvent> event;
};

}  // namespace fw
