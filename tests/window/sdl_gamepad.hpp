#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <variant>
#include <vector>

#include "framework/input/gamepad.hpp"
#include "tests/window/sdl_app.hpp"

namespace fw::window_test {

// A virtual game controller with every SDL button and axis, in SDL's order.
class SdlGamepad : public SdlApp {
protected:
    void SetUp() override {
        SdlApp::SetUp();
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
        desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        desc.name = "Test pad";
        device_index = SDL_JoystickAttachVirtualEx(&desc);
        ASSERT_GE(device_index, 0) << SDL_GetError();
        id = SDL_JoystickGetDeviceInstanceID(device_index);
        ASSERT_GE(id, 0);
    }

    // The controller that the backend opened.
    SDL_Joystick* joystick() { return SDL_JoystickFromInstanceID(id); }
    SDL_GameController* controller() { return SDL_GameControllerFromInstanceID(id); }

    std::vector<GamepadEvent> events() { return inbox.take(app); }

    template <class E>
    std::vector<E> events_of() {
        std::vector<E> found;
        for (const GamepadEvent& event : events()) {
            if (const E* e = std::get_if<E>(&event.event)) found.push_back(*e);
        }
        return found;
    }

    // SDL holds a guide button's release back until it has been down a quarter of a second.
    template <class E>
    std::vector<E> wait_for() {
        for (int frame = 0; frame < 100; ++frame) {
            step();
            std::vector<E> found = events_of<E>();
            if (!found.empty()) return found;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return {};
    }

    int device_index = -1;
    SDL_JoystickID id = -1;
    Inbox<GamepadEvent> inbox;
};

}  // namespace fw::window_test
