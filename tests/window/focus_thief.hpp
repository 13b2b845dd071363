#pragma once

#include <SDL_video.h>

#include <functional>

namespace fw::window_test {

// A window of another X client that takes the keyboard focus from the SDL window, as a
// window manager hands it to the window the player turns to. The X headers stay in
// focus_thief.cpp, as their macros clash with others.
class FocusThief {
public:
    // Opens a connection of its own and shows its window; throws without an X display.
    FocusThief();
    FocusThief(const FocusThief&) = delete;
    FocusThief& operator=(const FocusThief&) = delete;
    ~FocusThief();

    // Gives the focus to the shown SDL window; false if it is no X window.
    bool give_to(SDL_Window* window);
    // Takes the focus to its own window.
    void take();

private:
    void* display_;
    unsigned long window_ = 0;
};

// Runs `frame` until the window has the keyboard focus, or has it no more, as `focused`
// asks; false if that takes more than two seconds. SDL hands a focus change on some 200 ms
// after X reports it.
bool frames_until_focus(SDL_Window* window, bool focused, const std::function<void()>& frame);

}  // namespace fw::window_test
