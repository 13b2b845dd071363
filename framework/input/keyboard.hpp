#pragma once

#include <optional>

#include "framework/input/button_state.hpp"
#include "framework/input/key_code.hpp"

namespace fw {

// Event: a key went down (a held key's repeats arrive as presses too) or came up.
struct KeyboardInput {
    std::optional<KeyCode> key_code;  // none for a key outside the numbering
    ButtonState state = ButtonState::Pressed;
};

}  // namespace fw
