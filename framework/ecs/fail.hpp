#pragma once

#include <string_view>

namespace fw {

// Stops the program after printing `message` on one line of standard error: a broken invariant.
[[noreturn]] void fail(std::string_view message);

// Ends the program with a failure status after printing `message` on one line of standard
// error: it cannot run where it was started (no display, no OpenGL it can draw with).
[[noreturn]] void exit_failure(std::string_view message);

}  // namespace fw
