#pragma once

#include <cstdint>

#include "framework/input/button_state.hpp"

namespace fw {

// The kind of a mouse button; the numbers are stored in saved bindings.
enum class MouseButtonKind : std::uint16_t { Left = 0, Right = 1, Middle = 2, Other = 3 };

// A mouse button: its kind and, for an extra button (Other), the platform's button number.
struct MouseButton {
    MouseButtonKind kind = MouseButtonKind::Left;
    std::uint16_t number = 0;  // only meaningful for Other

    // The kinds match and, for Other, the numbers too.
    friend bool operator==(const MouseButton& a, const MouseButton& b) {
        return a.kind == b.kind && (a.kind != MouseButtonKind::Other || a.number == b.number);
    }
};

// Event: a mouse button went down or came up.
struct MouseButtonInput {
    MouseButton button;
    ButtonState state = ButtonState::Pressed;
};

}  // namespace fw
