/*
 * Gives the X keyboard focus to an SDL window, or takes it to a 16-pixel window of its own, over a
 * second X connection, so the SDL window loses the focus as it would to another client. The
 * constructor waits until its window is mapped, and give_to and take each end with XSync.
 * frames_until_focus then runs frames until SDL's idea of the focus agrees.
 */
#include "tests/window/focus_thief.hpp"

#include <SDL_keyboard.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace fw::window_test {

namespace {

Display* display_of(void* display) { return static_cast<Display*>(display); }

}  // namespace

FocusThief::FocusThief() : display_(XOpenDisplay(nullptr)) {
    Display* const display = display_of(display_);
    if (!display) throw std::runtime_error("cannot open the X display");
    window_ = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 16, 16, 0, 0, 0);
    XSelectInput(display, window_, StructureNotifyMask);
    XMapWindow(display, window_);
    // Only a viewable window can take the focus.
    XEvent event;
    do {
        // XWindowEvent blocks, and any other structure event of the window is dropped until
        // MapNotify comes.
        XWindowEvent(display, window_, StructureNotifyMask, &event);
    } while (event.type != MapNotify);
}

FocusThief::~FocusThief() {
    XDestroyWindow(display_of(display_), window_);
    XCloseDisplay(display_of(display_));
}

bool FocusThief::give_to(SDL_Window* const window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    XSetInputFocus(display_of(display_), info.info.x11.window, RevertToParent, CurrentTime);
    // XSync waits for the server to handle the request, so X has moved the focus before this
    // returns.
    XSync(display_of(display_), False);
    return true;
}

void FocusThief::take() {
    XSetInputFocus(display_of(display_), window_, RevertToParent, CurrentTime);
    XSync(display_of(display_), False);
}

bool frames_until_focus(SDL_Window* const window, const bool focused, const std::function<void()>& frame) {
    for (int i = 0; i < 200; ++i) {
        frame();
        if ((SDL_GetKeyboardFocus() == window) == focused) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

}  // namespace fw::window_test
