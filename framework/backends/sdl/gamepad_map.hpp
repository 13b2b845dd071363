#pragma once

#include <SDL_gamecontroller.h>

#include "framework/input/gamepad.hpp"

namespace fw::sdl {

// The gamepad button of an SDL game-controller button; buttons without a type of their own
// are Other with SDL's button number.
GamepadButton gamepad_button_from_sdl(SDL_GameControllerButton button);

}  // namespace fw::sdl
