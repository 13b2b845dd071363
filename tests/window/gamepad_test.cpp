/*
 * Drives a virtual SDL joystick, attached by the SdlGamepad fixture, and checks the framework's
 * gamepad events that frames make of it. Each test first steps once, and past the connection test
 * it drains events(), so the connection event of the attach is not counted. Buttons and stick axes
 * are then set one change at a time, read back after a step or wait_for, and compared by kind,
 * number and value.
 */
#include "framework/input/gamepad.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/window/sdl_gamepad.hpp"

namespace fw::window_test {

namespace {

TEST_F(SdlGamepad, ConnectsOnArrivalAndDisconnectsOnRemoval) {
    step();
    const std::vector<GamepadConnectionEvent> connected = events_of<GamepadConnectionEvent>();
    ASSERT_EQ(connected.size(), 1u);
    EXPECT_EQ(connected[0].gamepad, Gamepad{static_cast<std::uint64_t>(id)});
    EXPECT_EQ(connected[0].connection, GamepadConnection::Connected);
    ASSERT_NE(controller(), nullptr);

    // Removal by device index must bring exactly one disconnect, carrying the same id as the
    // connect.
    ASSERT_EQ(SDL_JoystickDetachVirtual(device_index), 0) << SDL_GetError();
    step();
    const std::vector<GamepadConnectionEvent> disconnected = events_of<GamepadConnectionEvent>();
    ASSERT_EQ(disconnected.size(), 1u);
    EXPECT_EQ(disconnected[0].gamepad, Gamepad{static_cast<std::uint64_t>(id)});
    EXPECT_EQ(disconnected[0].connection, GamepadConnection::Disconnected);
}

TEST_F(SdlGamepad, ButtonsArriveAsTheirTypesWithValuesOneAndZero) {
    step();
    events();
    struct Case {
        SDL_GameControllerButton sdl_button;
        GamepadButton button;
    };
    using K = GamepadButtonKind;
    // Face buttons map by position, A to South and Y to North. The shoulders become LeftTrigger
    // and RightTrigger, since the analogue triggers are the Trigger2 kinds. A button with no kind
    // of its own arrives as Other with SDL's button number: MISC1 is 15, PADDLE1 16 and PADDLE4
    // 19.
    const Case cases[] = {
        {SDL_CONTROLLER_BUTTON_A, {K::South}},
        {SDL_CONTROLLER_BUTTON_B, {K::East}},
        {SDL_CONTROLLER_BUTTON_X, {K::West}},
        {SDL_CONTROLLER_BUTTON_Y, {K::North}},
        {SDL_CONTROLLER_BUTTON_BACK, {K::Select}},
        {SDL_CONTROLLER_BUTTON_GUIDE, {K::Mode}},
        {SDL_CONTROLLER_BUTTON_START, {K::Start}},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, {K::LeftThumb}},
        {SDL_CONTROLLER_BUTTON_RIGHTSTICK, {K::RightThumb}},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, {K::LeftTrigger}},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, {K::RightTrigger}},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, {K::DPadUp}},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, {K::DPadDown}},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, {K::DPadLeft}},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, {K::DPadRight}},
        {SDL_CONTROLLER_BUTTON_MISC1, {K::Other, 15}},
        {SDL_CONTROLLER_BUTTON_PADDLE1, {K::Other, 16}},
        {SDL_CONTROLLER_BUTTON_PADDLE4, {K::Other, 19}},
    };
    for (const Case& c : cases) {
        // Each button is pressed and then released, so it is up again before the next case sets
        // another.
        for (const Uint8 down : {SDL_PRESSED, SDL_RELEASED}) {
            ASSERT_EQ(SDL_JoystickSetVirtualButton(joystick(), c.sdl_button, down), 0) << SDL_GetError();
            const std::vector<GamepadButtonChangedEvent> changed = wait_for<GamepadButtonChangedEvent>();
            const std::string what = "SDL button " + std::to_string(c.sdl_button) + (down ? " down" : " up");
            ASSERT_EQ(changed.size(), 1u) << what;
            EXPECT_EQ(changed[0].gamepad, Gamepad{static_cast<std::uint64_t>(id)}) << what;
            EXPECT_EQ(changed[0].button.kind, c.button.kind) << what;
            EXPECT_EQ(changed[0].button.number, c.button.number) << what;
            // A digital button carries exactly 1 when down and 0 when up.
            EXPECT_EQ(changed[0].value, down == SDL_PRESSED ? 1.0f : 0.0f) << what;
        }
    }
}

// A trigger is an axis to SDL and an analog button here: the value is SDL's reading over 32767.
TEST_F(SdlGamepad, TriggersArriveAsButtonValuesFromZeroToOne) {
    step();
    events();
    struct Case {
        SDL_GameControllerAxis axis;
        GamepadButtonKind kind;
    };
    const Case triggers[] = {{SDL_CONTROLLER_AXIS_TRIGGERLEFT, GamepadButtonKind::LeftTrigger2},
                             {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, GamepadButtonKind::RightTrigger2}};
    for (const Case& trigger : triggers) {
        std::vector<float> values;
        // Full, zero, the lowest raw reading and about half. SDL's own reading decides each
        // expected value, and only the ends are fixed: 32767 must give 1 and -32768 must give 0.
        for (const Sint16 raw : {Sint16{32767}, Sint16{0}, Sint16{-32768}, Sint16{16000}}) {
            ASSERT_EQ(SDL_JoystickSetVirtualAxis(joystick(), trigger.axis, raw), 0) << SDL_GetError();
            step();
            const std::vector<GamepadButtonChangedEvent> changed = events_of<GamepadButtonChangedEvent>();
            ASSERT_EQ(changed.size(), 1u) << "raw " << raw;
            EXPECT_EQ(changed[0].button, GamepadButton{trigger.kind});
            const float reading = SDL_GameControllerGetAxis(controller(), trigger.axis) / 32767.0f;
            EXPECT_FLOAT_EQ(changed[0].value, reading) << "raw " << raw;
            EXPECT_GE(changed[0].value, 0.0f);
            EXPECT_LE(changed[0].value, 1.0f);
            values.push_back(changed[0].value);
        }
        EXPECT_FLOAT_EQ(values.front(), 1.0f);
        EXPECT_FLOAT_EQ(values[2], 0.0f);
    }
}

TEST_F(SdlGamepad, SticksArriveAsAxesWithYUp) {
    step();
    events();
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(joystick(), SDL_CONTROLLER_AXIS_LEFTX, 32767), 0);
    // SDL counts a stick pushed up as negative, so -32768 on RIGHTY, fully up, must arrive as 1.
    ASSERT_EQ(SDL_JoystickSetVirtualAxis(joystick(), SDL_CONTROLLER_AXIS_RIGHTY, -32768), 0);
    step();
    const std::vector<GamepadAxisChangedEvent> moved = events_of<GamepadAxisChangedEvent>();
    // The two changes must arrive in the order they were set, LeftStickX first.
    ASSERT_EQ(moved.size(), 2u);
    EXPECT_EQ(moved[0].axis, GamepadAxis::LeftStickX);
    EXPECT_FLOAT_EQ(moved[0].value, 1.0f);
    EXPECT_EQ(moved[1].axis, GamepadAxis::RightStickY);
    EXPECT_FLOAT_EQ(moved[1].value, 1.0f);
}

}  // namespace

}  // namespace fw::window_test
