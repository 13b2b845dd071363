/*
 * Checks that SDL mouse events reach the app: button presses and releases become MouseButtonInput
 * events with a kind and a number, and motion, enter and leave events set or clear the primary
 * window's cursor position. Each test pushes synthetic SDL events, steps one frame, then reads the
 * result from the window or from an inbox.
 */
#include "framework/input/mouse.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "tests/window/sdl_app.hpp"
#include "tests/window/sdl_events.hpp"

namespace fw::window_test {

namespace {

using SdlMouse = SdlApp;

// All presses and releases are pushed before a single step, so the inbox must keep push order:
// entry 2i is case i's press and 2i+1 its release.
TEST_F(SdlMouse, ButtonsArriveAsLeftRightMiddleOrOtherWithSdlsNumber) {
    struct Case {
        std::uint8_t sdl_button;
        MouseButton button;
    };
    // Left, right and middle carry number 0; any other SDL number passes through unchanged, e.g.
    // X1 as Other 4 and 9 as Other 9.
    const Case cases[] = {
        {SDL_BUTTON_LEFT, {MouseButtonKind::Left, 0}},     {SDL_BUTTON_RIGHT, {MouseButtonKind::Right, 0}},
        {SDL_BUTTON_MIDDLE, {MouseButtonKind::Middle, 0}}, {SDL_BUTTON_X1, {MouseButtonKind::Other, 4}},
        {SDL_BUTTON_X2, {MouseButtonKind::Other, 5}},      {9, {MouseButtonKind::Other, 9}},
    };
    for (const Case& c : cases) {
        push(button_event(c.sdl_button, true));
        push(button_event(c.sdl_button, false));
    }
    step();

    Inbox<MouseButtonInput> inbox;
    const std::vector<MouseButtonInput> arrived = inbox.take(app);
    ASSERT_EQ(arrived.size(), 2 * std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        for (const auto& [input, state] :
             {std::pair{arrived[2 * i], ButtonState::Pressed}, std::pair{arrived[2 * i + 1], ButtonState::Released}}) {
            EXPECT_EQ(input.button.kind, c.button.kind) << "SDL button " << int{c.sdl_button};
            EXPECT_EQ(input.button.number, c.button.number) << "SDL button " << int{c.sdl_button};
            EXPECT_EQ(input.state, state) << "SDL button " << int{c.sdl_button};
        }
    }
}

// Xvfb has no high-density scaling: window coordinates are physical pixels.
TEST_F(SdlMouse, TheCursorFollowsMotionInsideTheWindowAndIsNoneOutside) {
    ASSERT_EQ(window().scale_factor, 1.0);
    ASSERT_FALSE(window().cursor_position.has_value());
    struct Case {
        int x;
        int y;
        std::optional<glm::dvec2> position;
    };
    // The window is 1280 by 720, so positions run from 0 to 1279 and 0 to 719; 1280, 720 or -1
    // lies just outside and gives none.
    const Case cases[] = {
        {100, 200, glm::dvec2(100, 200)}, {0, 0, glm::dvec2(0, 0)},         {1279, 719, glm::dvec2(1279, 719)},
        {1280, 100, std::nullopt},        {640, 360, glm::dvec2(640, 360)}, {100, 720, std::nullopt},
        {-1, 10, std::nullopt},           {2000, 2000, std::nullopt},
    };
    // Entered once only: 640, 360 right after 1280, 100 must bring the position back without a new
    // enter.
    push(window_event(SDL_WINDOWEVENT_ENTER));
    for (const Case& c : cases) {
        push(motion_event(c.x, c.y));
        step();
        EXPECT_EQ(window().cursor_position, c.position) << c.x << ", " << c.y;
    }
}

TEST_F(SdlMouse, LeavingTheWindowTakesTheCursorAwayUntilItMovesInAgain) {
    push(window_event(SDL_WINDOWEVENT_ENTER));
    push(motion_event(300, 400));
    step();
    ASSERT_EQ(window().cursor_position, glm::dvec2(300, 400));

    push(window_event(SDL_WINDOWEVENT_LEAVE));
    step();
    EXPECT_FALSE(window().cursor_position.has_value());
    // A further step without events shows that the cleared position stays cleared.
    step();
    EXPECT_FALSE(window().cursor_position.has_value());

    push(window_event(SDL_WINDOWEVENT_ENTER));
    push(motion_event(10, 20));
    step();
    EXPECT_EQ(window().cursor_position, glm::dvec2(10, 20));
}

}  // namespace

}  // namespace fw::window_test
