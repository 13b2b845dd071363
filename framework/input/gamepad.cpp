/*
 * Maps gamepad button types to names through a table indexed by the enum's number. A static_assert
 * ties the table's length to the numbering, and a value outside the numbering stops the program.
 */
#include "framework/input/gamepad.hpp"

#include <array>
#include <string>

#include "framework/ecs/fail.hpp"

namespace fw {

namespace {

// Indexed by the button type.
constexpr std::array<std::string_view, gamepad_button_kind_count> gamepad_button_names = {
    "South",        "East",         "North",         "West",     "C",         "Z",     "LeftTrigger",
    "LeftTrigger2", "RightTrigger", "RightTrigger2", "Select",   "Start",     "Mode",  "LeftThumb",
    "RightThumb",   "DPadUp",       "DPadDown",      "DPadLeft", "DPadRight", "Other",
};

static_assert(static_cast<std::uint8_t>(GamepadButtonKind::Other) + 1 == gamepad_button_kind_count,
              "one name per button type");

}  // namespace

std::string_view gamepad_button_name(const GamepadButtonKind kind) {
    const auto index = static_cast<std::uint8_t>(kind);
    // A number cast from a saved binding can lie outside the enum; for example 25 fails here
    // because it is not below 20, instead of reading past the table.
    if (index >= gamepad_button_kind_count) {
        fail("gamepad button type " + std::to_string(index) + " is outside the numbering");
    }
    return gamepad_button_names[index];
}

}  // namespace fw
