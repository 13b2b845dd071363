#pragma once

#include <optional>
#include <string>
#include <vector>

namespace game::test_support {

// An X window's id; the X headers stay in x_server.cpp, as their macros clash with others.
using WindowId = unsigned long;

// One pixel's colour.
struct Rgb {
    int r = 0;
    int g = 0;
    int b = 0;

    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The X display the tests run on: finding a shown window, reading its pixels, and asking it
// to close as a window manager does.
class XServer {
public:
    XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    ~XServer();

    // The top-level window of that title once it is shown.
    std::optional<WindowId> shown_window(const std::string& title);
    // The window's pixels, `width` by `height` from its top-left corner, row by row.
    std::vector<Rgb> pixels(WindowId window, int width, int height);
    // Lays a window over the whole of `window` and takes it away again, as another program's
    // window passing over it would: its pixels are lost, and it is told to draw them again.
    void pass_over(WindowId window);
    // What a window manager sends when the user clicks the window's close button.
    void ask_to_close(WindowId window);

private:
    void* display_;
};

}  // namespace game::test_support
