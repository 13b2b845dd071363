#pragma once

#include <string_view>

namespace fw {

// Stops the program after printing `message` on one line of standard error: a broken invariant.
[[noreturn]] void fail(std::string_view message);

}  // namespace fw
