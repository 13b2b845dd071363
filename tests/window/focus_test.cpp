// The window losing the player's hands: its keyboard focus taken by another X window, the
// window hidden or minimised. Whatever was held is let go of, as the player would.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "framework/input/keyboard.hpp"
#include "framework/input/mouse.hpp"
#include "tests/window/focus_thief.hpp"
#include "tests/window/sdl_events.hpp"
#include "tests/window/sdl_gamepad.hpp"

namespace fw::window_test {

namespace {

std::vector<std::string> described(const std::vector<KeyboardInput>& keys) {
    std::vector<std::string> found;
    for (const KeyboardInput& key : keys) {
        found.push_back(std::string(key.key_code ? key_name(*key.key_code) : "none") +
                        (key.state == ButtonState::Pressed ? " down" : " up"));
    }
    return found;
}

std::vector<std::string> described(const std::vector<MouseButtonInput>& buttons) {
    constexpr const char* kinds[] = {"Left", "Right", "Middle", "Other"};
    std::vector<std::string> found;
    for (const MouseButtonInput& input : buttons) {
        const MouseButton button = input.button;
        found.push_back(std::string(kinds[static_cast<int>(button.kind)]) +
                        (button.kind == MouseButtonKind::Other ? "(" + std::to_string(button.number) + ")" : "") +
                        (input.state == ButtonState::Pressed ? " down" : " up"));
    }
    return found;
}

std::vector<std::string> described(const std::vector<GamepadEvent>& events) {
    std::vector<std::string> found;
    for (const GamepadEvent& event : events) {
        const auto* change = std::get_if<GamepadButtonChangedEvent>(&event.event);
        if (!change) continue;
        found.push_back(std::string(gamepad_button_name(change->button.kind)) + " " + std::to_string(change->value));
    }
    return found;
}

using Strings = std::vector<std::string>;

// A shown window that has the keyboard focus, with a virtual gamepad.
class SdlFocus : public SdlGamepad {
protected:
    void SetUp() override {
        SdlGamepad::SetUp();
        SDL_ShowWindow(sdl().window());
        focus();
        step();
        take_all();
    }

    void focus() {
        ASSERT_TRUE(thief.give_to(sdl().window()));
        ASSERT_TRUE(frames_until_focus(sdl().window(), true, [this] { step(); })) << "the window never got the focus";
    }

    void lose_focus() {
        thief.take();
        ASSERT_TRUE(frames_until_focus(sdl().window(), false, [this] { step(); })) << "the window never lost the focus";
        step();
    }

    // Everything that arrived since the last look, each device as described().
    struct Arrived {
        Strings keys;
        Strings mouse_buttons;
        Strings gamepad_buttons;
    };
    Arrived take_all() { return {described(keys.take(app)), described(buttons.take(app)), described(events())}; }

    // What arrives over a few frames, enough for SDL to turn what X reported into events.
    Arrived collect() {
        Arrived all;
        for (int frame = 0; frame < 20; ++frame) {
            step();
            const Arrived more = take_all();
            all.keys.insert(all.keys.end(), more.keys.begin(), more.keys.end());
            all.mouse_buttons.insert(all.mouse_buttons.end(), more.mouse_buttons.begin(), more.mouse_buttons.end());
            all.gamepad_buttons.insert(all.gamepad_buttons.end(), more.gamepad_buttons.begin(),
                                       more.gamepad_buttons.end());
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return all;
    }

    FocusThief thief;
    Inbox<KeyboardInput> keys;
    Inbox<MouseButtonInput> buttons;
};

TEST_F(SdlFocus, EveryInputHeldIsReleasedOnceWhenAnotherWindowTakesTheFocus) {
    // Held: Z, the left and the first extra mouse button, the pad's A. Already let go: W and the right button.
    push(key_event(SDLK_z, true));
    push(key_event(SDLK_w, true));
    push(key_event(SDLK_w, false));
    push(key_event(SDLK_z, true, true));
    push(button_event(SDL_BUTTON_LEFT, true));
    push(button_event(SDL_BUTTON_RIGHT, true));
    push(button_event(SDL_BUTTON_X1, true));
    push(button_event(SDL_BUTTON_RIGHT, false));
    ASSERT_EQ(SDL_JoystickSetVirtualButton(joystick(), SDL_CONTROLLER_BUTTON_A, SDL_PRESSED), 0) << SDL_GetError();
    ASSERT_FALSE(wait_for<GamepadButtonChangedEvent>().empty());
    step();
    keys.take(app);
    buttons.take(app);

    lose_focus();
    Arrived released = take_all();
    EXPECT_EQ(released.keys, Strings{"Z up"});
    EXPECT_EQ(released.mouse_buttons, (Strings{"Left up", "Other(4) up"}));
    EXPECT_EQ(released.gamepad_buttons, Strings{"South 0.000000"});

    // The player's hands let go later, out of the window's sight: nothing more arrives.
    push(key_event(SDLK_z, false));
    push(button_event(SDL_BUTTON_LEFT, false));
    push(button_event(SDL_BUTTON_X1, false));
    ASSERT_EQ(SDL_JoystickSetVirtualButton(joystick(), SDL_CONTROLLER_BUTTON_A, SDL_RELEASED), 0) << SDL_GetError();
    released = collect();
    EXPECT_EQ(released.keys, Strings{});
    EXPECT_EQ(released.mouse_buttons, Strings{});
    EXPECT_EQ(released.gamepad_buttons, Strings{});

    // Nor on the next loss of the focus, with nothing pressed in between.
    focus();
    lose_focus();
    released = take_all();
    EXPECT_EQ(released.keys, Strings{});
    EXPECT_EQ(released.mouse_buttons, Strings{});
    EXPECT_EQ(released.gamepad_buttons, Strings{});
}

// The window already without the focus, so that only the window event itself can let go.
TEST_F(SdlFocus, HidingOrMinimisingTheWindowReleasesWhatIsHeldButThePointerLeavingDoesNot) {
    lose_focus();
    take_all();
    struct Case {
        std::string what;
        std::function<void()> act;
        Strings keys;
        Strings mouse_buttons;
    };
    // No window manager minimises a window under Xvfb: SDL's event for it is pushed.
    const Case cases[] = {
        {"the pointer leaving", [] { push(window_event(SDL_WINDOWEVENT_LEAVE)); }, {}, {}},
        {"minimised", [] { push(window_event(SDL_WINDOWEVENT_MINIMIZED)); }, {"Space up"}, {"Left up"}},
        {"hidden", [this] { SDL_HideWindow(sdl().window()); }, {"Space up"}, {"Left up"}},
    };
    for (const Case& c : cases) {
        push(key_event(SDLK_SPACE, true));
        push(button_event(SDL_BUTTON_LEFT, true));
        step();
        take_all();

        c.act();
        const Arrived released = collect();
        EXPECT_EQ(released.keys, c.keys) << c.what;
        EXPECT_EQ(released.mouse_buttons, c.mouse_buttons) << c.what;
    }
}

}  // namespace

}  // namespace fw::window_test
