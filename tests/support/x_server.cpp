#include "tests/support/x_server.hpp"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstddef>
#include <stdexcept>

namespace game::test_support {

namespace {

::Display* as_display(void* display) { return static_cast<::Display*>(display); }

// The handler that an ignoring one stands in for. Xlib's handler takes no data of its own
// and is one for the whole process, so the one it replaced waits here.
XErrorHandler& replaced_handler() {
    static XErrorHandler replaced = nullptr;
    return replaced;
}

// A window that closed while it was asked about is no error of the test's; any other error
// goes on to the handler that was in place.
int ignore_vanished_windows(::Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow || error->error_code == BadDrawable) return 0;
    return replaced_handler() ? replaced_handler()(display, error) : 0;
}

// While it lives, the errors of windows that close under the calls are ignored. The calls'
// errors are all in before the old handler comes back.
class VanishedWindowsIgnored {
public:
    explicit VanishedWindowsIgnored(::Display* display) : display_(display) {
        replaced_handler() = XSetErrorHandler(ignore_vanished_windows);
    }
    VanishedWindowsIgnored(const VanishedWindowsIgnored&) = delete;
    VanishedWindowsIgnored& operator=(const VanishedWindowsIgnored&) = delete;
    ~VanishedWindowsIgnored() {
        XSync(display_, False);
        XSetErrorHandler(replaced_handler());
        replaced_handler() = nullptr;
    }

private:
    ::Display* display_;
};

}  // namespace

XServer::XServer() : display_(XOpenDisplay(nullptr)) {
    if (!display_) throw std::runtime_error("no X display");
}

XServer::~XServer() { XCloseDisplay(as_display(display_)); }

std::optional<WindowId> XServer::shown_window(const std::string& title) {
    ::Display* const display = as_display(display_);
    // Any window listed may close before it is asked for its name or state.
    const VanishedWindowsIgnored vanishing(display);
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
    XImage* const image = [&] {
        // A window that has closed gives no image, and the test fails on that.
        const VanishedWindowsIgnored vanishing(as_display(display_));
        return XGetImage(as_display(display_), window, 0, 0, static_cast<unsigned int>(width),
                         static_cast<unsigned int>(height), AllPlanes, ZPixmap);
    }();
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

void XServer::pass_over(const WindowId window) {
    ::Display* const display = as_display(display_);
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display, window, &attributes)) throw std::runtime_error("cannot find the window");
    int x = 0;
    int y = 0;
    Window child = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
    XSetWindowAttributes settings{};
    settings.override_redirect = True;
    settings.background_pixel = WhitePixel(display, DefaultScreen(display));
    const Window cover =
        XCreateWindow(display, DefaultRootWindow(display), x, y, static_cast<unsigned int>(attributes.width),
                      static_cast<unsigned int>(attributes.height), 0, CopyFromParent, InputOutput, CopyFromParent,
                      CWOverrideRedirect | CWBackPixel, &settings);
    XMapRaised(display, cover);
    XSync(display, False);
    XDestroyWindow(display, cover);
    XSync(display, False);
}

void XServer::ask_to_close(const WindowId window) {
    ::Display* const display = as_display(display_);
    // A window that has closed meanwhile needs no asking.
    const VanishedWindowsIgnored vanishing(display);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
}

}  // namespace game::test_support
