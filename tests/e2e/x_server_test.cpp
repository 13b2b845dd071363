// The X server helper beside windows that come and go: a window that closes between the
// listing of the top-level windows and the question for its name must not end the run.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <deque>
#include <optional>
#include <thread>

#include "tests/support/x_server.hpp"

// Last: its macros (None, Bool, Status) clash with names in the headers above.
#include <X11/Xlib.h>

namespace game::test_support {

namespace {

// Windows kept alive at once by the churn, so that a listing holds many that are about to go.
constexpr std::size_t churned_at_once = 32;

TEST(XServerSearch, FindsItsWindowWhileOthersOpenAndCloseBesideIt) {
    XServer server;
    ::Display* const own = XOpenDisplay(nullptr);
    ASSERT_NE(own, nullptr);
    const Window steady = XCreateSimpleWindow(own, DefaultRootWindow(own), 0, 0, 64, 64, 0, 0, 0);
    XStoreName(own, steady, "steady window");
    XMapWindow(own, steady);
    XSync(own, False);

    std::atomic<bool> stop = false;
    std::atomic<int> closed = 0;
    std::thread churn([&] {
        ::Display* const display = XOpenDisplay(nullptr);
        if (!display) return;
        std::deque<Window> open;
        while (!stop) {
            const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 8, 8, 0, 0, 0);
            XStoreName(display, window, "passing window");
            XMapWindow(display, window);
            // Below the steady window, so that every search asks for these names first.
            XLowerWindow(display, window);
            open.push_back(window);
            if (open.size() > churned_at_once) {
                XDestroyWindow(display, open.front());
                open.pop_front();
                ++closed;
            }
            XSync(display, False);
        }
        XCloseDisplay(display);
    });

    constexpr int searches = 500;
    int found = 0;
    for (int i = 0; i < searches; ++i) found += server.shown_window("steady window") == std::optional{steady};
    const int closed_meanwhile = closed;
    stop = true;
    churn.join();

    EXPECT_EQ(found, searches);
    EXPECT_GT(closed_meanwhile, searches) << "too few windows closed beside the searches to show anything";
    XDestroyWindow(own, steady);
    XCloseDisplay(own);
}

}  // namespace

}  // namespace game::test_support
