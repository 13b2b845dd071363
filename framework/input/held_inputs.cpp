/*
 * Tracks held keys, mouse buttons and gamepad buttons in three lists through one template, note,
 * which each pass overload feeds a press or a release. release_all marks every Down entry LetGo
 * and builds the matching release events. The entry stays in its list, so the player's real
 * release later removes it and is reported as not to be sent on.
 */
#include "framework/input/held_inputs.hpp"

#include <algorithm>
#include <variant>

namespace fw {

template <class Input>
bool HeldInputs::note(Held<Input>& held, const Input& input, const bool down) {
    const auto found = std::ranges::find(held, input, &Entry<Input>::input);
    if (down) {
        // A repeated press finds its existing entry, so a key is never listed twice; a press on a
        // LetGo entry makes it Down again, so its next release passes.
        if (found == held.end()) {
            held.push_back({input, Hold::Down});
        } else {
            found->hold = Hold::Down;
        }
        return true;
    }
    // A release of what was never seen going down passes as it comes.
    if (found == held.end()) return true;
    // A LetGo entry has already had its release from release_all, so this release returns false.
    const bool was_down = found->hold == Hold::Down;
    held.erase(found);
    return was_down;
}

bool HeldInputs::pass(const KeyboardInput& event) {
    if (!event.key_code) return true;
    return note(keys_, *event.key_code, event.state == ButtonState::Pressed);
}

bool HeldInputs::pass(const MouseButtonInput& event) {
    return note(mouse_buttons_, event.button, event.state == ButtonState::Pressed);
}

bool HeldInputs::pass(const GamepadEvent& event) {
    if (const auto* change = std::get_if<GamepadButtonChangedEvent>(&event.event)) {
        // Any value above 0 counts as down, such as 0.3 from a half-pressed trigger; a change back
        // to 0 is the release.
        return note(gamepad_buttons_, PadButton{change->gamepad, change->button}, change->value > 0.0f);
    }
    const auto* connection = std::get_if<GamepadConnectionEvent>(&event.event);
    if (connection && connection->connection == GamepadConnection::Disconnected) {
        std::erase_if(gamepad_buttons_,
                      [&](const Entry<PadButton>& entry) { return entry.input.gamepad == connection->gamepad; });
    }
    return true;
}

Releases HeldInputs::release_all() {
    Releases releases;
    const auto let_go = [](auto& held, auto&& release) {
        for (auto& entry : held) {
            // Entries that are already LetGo are skipped, so a second release_all sends no
            // duplicate releases.
            if (entry.hold == Hold::LetGo) continue;
            entry.hold = Hold::LetGo;
            release(entry.input);
        }
    };
    let_go(keys_, [&](const KeyCode key) { releases.keys.push_back({key, ButtonState::Released}); });
    let_go(mouse_buttons_, [&](const MouseButton button) {
        releases.mouse_buttons.push_back({button, ButtonState::Released});
    });
    let_go(gamepad_buttons_, [&](const PadButton& pad) {
        releases.gamepads.push_back({GamepadButtonChangedEvent{pad.gamepad, pad.button, 0.0f}});
    });
    return releases;
}

}  // namespace fw
