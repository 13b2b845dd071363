#pragma once

#include <SDL.h>

#include <cstdint>

namespace fw::window_test {

// A key going down or up, as SDL reports it.
inline SDL_Event key_event(const SDL_Keycode key, const bool down, const bool repeat = false) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.sym = key;
    return event;
}

// A mouse button going down or up.
inline SDL_Event button_event(const std::uint8_t button, const bool down) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = 1;
    return event;
}

// The cursor moving to a point in window coordinates.
inline SDL_Event motion_event(const int x, const int y) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

// A window event without data, such as the cursor entering or leaving.
inline SDL_Event window_event(const SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = id;
    return event;
}

}  // namespace fw::window_test
