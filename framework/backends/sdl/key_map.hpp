#pragma once

#include <SDL_keycode.h>

#include <optional>

#include "framework/input/key_code.hpp"

namespace fw::sdl {

// The key code of an SDL key; none for a key outside the numbering.
std::optional<KeyCode> key_code_from_sdl(SDL_Keycode key);

}  // namespace fw::sdl
