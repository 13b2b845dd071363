#include "tests/support/x_server.hpp"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstddef>
#include <stdexcept>

namespace game::test_support {

namespace {

::Display* as_display(void* display) { return static_cast<::Display*>(display); }

}  // namespace

XServer::XServer() : display_(XOpenDisplay(nullptr)) {
    if (!display_) throw std::runtime_error("no X display");
}

XServer::~XServer() { XCloseDisplay(as_display(display_)); }

std::optional<WindowId> XServer::shown_window(const std::string& title) {
    ::Display* const display = as_display(display_);
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return std::nullopt;
    std::optional<WindowId> found;
    for (unsigned int i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (!XFetchName(display, children[i], &name) || !name) continue;
        XWindowAttributes attributes{};
        if (title == name && XGetWindowAttributes(display, children[i], &attributes) &&
            attributes.map_state == IsViewable) {
            found = children[i];
        }
        XFree(name);
    }
    if (children) XFree(children);
    return found;
}

std::vector<Rgb> XServer::pixels(const WindowId window, const int width, const int height) {
    XImage* const image = XGetImage(as_display(display_), window, 0, 0, static_cast<unsigned int>(width),
                                    static_cast<unsigned int>(height), AllPlanes, ZPixmap);
    if (!image) throw std::runtime_error("cannot read the window");
    std::vector<Rgb> out;
    out.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            out.push_back(
                {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255)});
        }
    }
    XDestroyImage(image);
    return out;
}

void XServer::ask_to_close(const WindowId window) {
    ::Display* const display = as_display(display_);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
}

}  // namespace game::test_support
