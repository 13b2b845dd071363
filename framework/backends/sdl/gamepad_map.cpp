/*
 * Maps SDL's game-controller buttons to the framework's gamepad button kinds by where they sit on
 * the pad, not by their labels: A, B, Y and X become South, East, North and West. The shoulder
 * buttons map to LeftTrigger and RightTrigger. The analog triggers, which reach the framework as
 * axis motion, are LeftTrigger2 and RightTrigger2 instead. Any button without a case keeps SDL's
 * number as an Other.
 */
#include "framework/backends/sdl/gamepad_map.hpp"

#include <cstdint>

namespace fw::sdl {

namespace {

// Leaves number at its default, which is used only for Other.
GamepadButton of_kind(const GamepadButtonKind kind) { return GamepadButton{.kind = kind}; }

}  // namespace

GamepadButton gamepad_button_from_sdl(const SDL_GameControllerButton button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return of_kind(GamepadButtonKind::South);
        case SDL_CONTROLLER_BUTTON_B:
            return of_kind(GamepadButtonKind::East);
        case SDL_CONTROLLER_BUTTON_Y:
            return of_kind(GamepadButtonKind::North);
        case SDL_CONTROLLER_BUTTON_X:
            return of_kind(GamepadButtonKind::West);
        case SDL_CONTROLLER_BUTTON_BACK:
            return of_kind(GamepadButtonKind::Select);
        case SDL_CONTROLLER_BUTTON_START:
            return of_kind(GamepadButtonKind::Start);
        case SDL_CONTROLLER_BUTTON_GUIDE:
            return of_kind(GamepadButtonKind::Mode);
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            return of_kind(GamepadButtonKind::LeftThumb);
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            return of_kind(GamepadButtonKind::RightThumb);
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return of_kind(GamepadButtonKind::LeftTrigger);
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return of_kind(GamepadButtonKind::RightTrigger);
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return of_kind(GamepadButtonKind::DPadUp);
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return of_kind(GamepadButtonKind::DPadDown);
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return of_kind(GamepadButtonKind::DPadLeft);
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return of_kind(GamepadButtonKind::DPadRight);
        default:
            // The number is SDL's enum value cast to 8 bits, so SDL_CONTROLLER_BUTTON_INVALID,
            // which is -1, would come out as 255.
            return GamepadButton{.kind = GamepadButtonKind::Other, .number = static_cast<std::uint8_t>(button)};
    }
}

}  // namespace fw::sdl
