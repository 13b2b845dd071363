#pragma once

#include <vector>

#include "framework/input/gamepad.hpp"
#include "framework/input/key_code.hpp"
#include "framework/input/keyboard.hpp"
#include "framework/input/mouse.hpp"

namespace fw {

// The releases that let go of every held input: keys, then mouse buttons, then gamepad
// buttons, each in the order they went down.
struct Releases {
    std::vector<KeyboardInput> keys;
    std::vector<MouseButtonInput> mouse_buttons;
    std::vector<GamepadEvent> gamepads;
};

// The keys, mouse buttons and gamepad buttons held down, as a backend's input events tell
// it. When the window can no longer see the player's hands, `release_all` lets go of them;
// the player's own late release of one of them is then held back, so that every press is
// followed by one release.
class HeldInputs {
public:
    // Notes the event; whether the backend sends it on, which it does for all but the late
    // release of an input that `release_all` let go of. A key outside the numbering is not
    // held; a gamepad button is held while its value is above 0; a gamepad that goes lets
    // go of its buttons without a release.
    bool pass(const KeyboardInput& event);
    bool pass(const MouseButtonInput& event);
    bool pass(const GamepadEvent& event);

    // The releases of every input held down; none is held down after it.
    Releases release_all();

private:
    // Whether an input is down, or was let go of while the player may still hold it.
    enum class Hold { Down, LetGo };

    // A button of one gamepad.
    struct PadButton {
        Gamepad gamepad;
        GamepadButton button;

        friend bool operator==(const PadButton&, const PadButton&) = default;
    };

    template <class Input>
    struct Entry {
        Input input;
        Hold hold = Hold::Down;
    };

    template <class Input>
    using Held = std::vector<Entry<Input>>;

    template <class Input>
    static bool note(Held<Input>& held, const Input& input, bool down);

    Held<KeyCode> keys_;
    Held<MouseButton> mouse_buttons_;
    Held<PadButton> gamepad_buttons_;
};

}  // namespace fw
