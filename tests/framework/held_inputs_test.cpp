/*
 * Drives HeldInputs through presses and releases of keys, mouse buttons and gamepad buttons, then
 * checks what release_all hands back and how later input is let through. pass returns whether an
 * event should go on. release_all returns a Releases holding, for each input still down, a
 * Released key event, a Released mouse event or a gamepad button change at value 0.0, in the order
 * each first went down, and then forgets them. The helpers flatten a Releases into lists that can
 * be compared. The tests call release_all between passes to show what it empties and which late
 * releases it holds back afterwards.
 */
#include "framework/input/held_inputs.hpp"

#include <gtest/gtest.h>

#include <variant>
#include <vector>

namespace fw::held_inputs_test {

namespace {

constexpr ButtonState down = ButtonState::Pressed;
constexpr ButtonState up = ButtonState::Released;

GamepadEvent pad(const std::uint64_t gamepad, const GamepadButtonKind kind, const float value) {
    return {GamepadButtonChangedEvent{Gamepad{gamepad}, GamepadButton{.kind = kind}, value}};
}

// Collects the key of each release and fails the test on any release that is not Released.
std::vector<KeyCode> keys_of(const Releases& releases) {
    std::vector<KeyCode> keys;
    for (const KeyboardInput& release : releases.keys) {
        EXPECT_EQ(release.state, up);
        keys.push_back(release.key_code.value());
    }
    return keys;
}

std::vector<MouseButton> buttons_of(const Releases& releases) {
    std::vector<MouseButton> buttons;
    for (const MouseButtonInput& release : releases.mouse_buttons) {
        EXPECT_EQ(release.state, up);
        buttons.push_back(release.button);
    }
    return buttons;
}

// Each release as gamepad, button type and value.
struct PadRelease {
    std::uint64_t gamepad;
    GamepadButtonKind kind;
    float value;
    friend bool operator==(const PadRelease&, const PadRelease&) = default;
};

// Reduces each gamepad release to gamepad id, button type and value; std::get throws if a release
// is not a button change, so any other gamepad event among the releases fails the test.
std::vector<PadRelease> pads_of(const Releases& releases) {
    std::vector<PadRelease> pads;
    for (const GamepadEvent& release : releases.gamepads) {
        const auto& change = std::get<GamepadButtonChangedEvent>(release.event);
        pads.push_back({change.gamepad.id, change.button.kind, change.value});
    }
    return pads;
}

TEST(HeldInputs, ReleasesWhatIsDownOnceInTheOrderItWentDown) {
    HeldInputs held;
    // Pressed and released again, a repeat, a key outside the numbering and buttons at rest.
    EXPECT_TRUE(held.pass(KeyboardInput{KeyCode::W, down}));
    EXPECT_TRUE(held.pass(KeyboardInput{KeyCode::Z, down}));
    EXPECT_TRUE(held.pass(KeyboardInput{KeyCode::W, up}));
    EXPECT_TRUE(held.pass(KeyboardInput{KeyCode::Space, down}));
    // Z again while it is down: it is released once, at the place of its first press, so the keys
    // come back as Z then Space, and W, already up, is absent.
    EXPECT_TRUE(held.pass(KeyboardInput{KeyCode::Z, down}));
    // A keyboard event without a key code passes but never appears among the releases.
    EXPECT_TRUE(held.pass(KeyboardInput{std::nullopt, down}));
    EXPECT_TRUE(held.pass(MouseButtonInput{{MouseButtonKind::Other, 5}, down}));
    EXPECT_TRUE(held.pass(MouseButtonInput{{MouseButtonKind::Left, 0}, down}));
    EXPECT_TRUE(held.pass(MouseButtonInput{{MouseButtonKind::Other, 4}, down}));
    EXPECT_TRUE(held.pass(MouseButtonInput{{MouseButtonKind::Other, 4}, up}));
    EXPECT_TRUE(held.pass(pad(1, GamepadButtonKind::South, 1.0f)));
    // The trigger counts as down at 0.3 and stays one held input at 0.8, released once at 0.0.
    // East comes back to 0.0 on its own, and North at 0.0 never went down.
    EXPECT_TRUE(held.pass(pad(2, GamepadButtonKind::LeftTrigger2, 0.3f)));
    EXPECT_TRUE(held.pass(pad(2, GamepadButtonKind::LeftTrigger2, 0.8f)));
    EXPECT_TRUE(held.pass(pad(2, GamepadButtonKind::East, 1.0f)));
    EXPECT_TRUE(held.pass(pad(2, GamepadButtonKind::East, 0.0f)));
    EXPECT_TRUE(held.pass(pad(2, GamepadButtonKind::North, 0.0f)));

    const Releases releases = held.release_all();
    EXPECT_EQ(keys_of(releases), (std::vector{KeyCode::Z, KeyCode::Space}));
    EXPECT_EQ(buttons_of(releases),
              (std::vector<MouseButton>{{MouseButtonKind::Other, 5}, {MouseButtonKind::Left, 0}}));
    EXPECT_EQ(pads_of(releases), (std::vector<PadRelease>{{1, GamepadButtonKind::South, 0.0f},
                                                          {2, GamepadButtonKind::LeftTrigger2, 0.0f}}));

    // release_all forgot everything it released, so a second call has nothing.
    const Releases again = held.release_all();
    EXPECT_TRUE(again.keys.empty());
    EXPECT_TRUE(again.mouse_buttons.empty());
    EXPECT_TRUE(again.gamepads.empty());
}

// The player's hand lets go after the window did: that release is not sent a second time,
// but a new press is an ordinary press again.
TEST(HeldInputs, HoldsBackTheLateReleaseOfWhatWasLetGoOf) {
    HeldInputs held;
    held.pass(KeyboardInput{KeyCode::Z, down});
    held.pass(MouseButtonInput{{MouseButtonKind::Left, 0}, down});
    held.pass(pad(1, GamepadButtonKind::South, 1.0f));
    held.release_all();

    // The late release of each input release_all already released returns false, for key, mouse
    // and gamepad alike.
    EXPECT_FALSE(held.pass(KeyboardInput{KeyCode::Z, up}));
    EXPECT_FALSE(held.pass(MouseButtonInput{{MouseButtonKind::Left, 0}, up}));
    EXPECT_FALSE(held.pass(pad(1, GamepadButtonKind::South, 0.0f)));
    // Held back once only; a release never seen going down passes as it always did.
    EXPECT_TRUE(held.pass(MouseButtonInput{{MouseButtonKind::Left, 0}, up}));
    EXPECT_TRUE(held.pass(MouseButtonInput{{MouseButtonKind::Right, 0}, up}));

    // Z's late release was held back and Z is now pressed again, so it counts as down and is
    // released, while the mouse and pad hold nothing.
    EXPECT_TRUE(held.pass(KeyboardInput{KeyCode::Z, down}));
    const Releases releases = held.release_all();
    EXPECT_EQ(keys_of(releases), std::vector{KeyCode::Z});
    EXPECT_TRUE(releases.mouse_buttons.empty());
    EXPECT_TRUE(releases.gamepads.empty());

    // Pressed again before its late release came: the next release is the new press's own.
    held.pass(MouseButtonInput{{MouseButtonKind::Left, 0}, down});
    held.release_all();
    // The new press cleared the pending hold-back, so its own release passes.
    EXPECT_TRUE(held.pass(MouseButtonInput{{MouseButtonKind::Left, 0}, down}));
    EXPECT_TRUE(held.pass(MouseButtonInput{{MouseButtonKind::Left, 0}, up}));
}

TEST(HeldInputs, AGamepadThatGoesTakesItsButtonsWithIt) {
    HeldInputs held;
    held.pass(pad(1, GamepadButtonKind::South, 1.0f));
    held.pass(pad(2, GamepadButtonKind::South, 1.0f));
    // A disconnect passes and drops pad 1's South; an axis change on pad 2 passes and changes
    // nothing held, so only pad 2's South is released.
    EXPECT_TRUE(held.pass(GamepadEvent{GamepadConnectionEvent{Gamepad{1}, GamepadConnection::Disconnected}}));
    EXPECT_TRUE(held.pass(GamepadEvent{GamepadAxisChangedEvent{Gamepad{2}, GamepadAxis::LeftStickX, 0.5f}}));
    EXPECT_EQ(pads_of(held.release_all()), (std::vector<PadRelease>{{2, GamepadButtonKind::South, 0.0f}}));
}

}  // namespace

}  // namespace fw::held_inputs_test
