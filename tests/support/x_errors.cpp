/*
 * Installs a process-wide Xlib error handler that ignores BadWindow errors and prints every other
 * error's text and request code to standard error.
 */
#include "tests/support/x_errors.hpp"

#include <X11/Xlib.h>

#include <cstdio>

namespace game::test_support {

namespace {

int report_other_errors(::Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow) return 0;
    char text[256] = {};
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "X error: %s (request %d)\n", text, error->request_code);
    // Returning lets the process go on after any error.
    return 0;
}

}  // namespace

void tolerate_vanished_windows() { XSetErrorHandler(report_other_errors); }

}  // namespace game::test_support
