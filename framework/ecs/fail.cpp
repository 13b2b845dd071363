#include "framework/ecs/fail.hpp"

#include <cstdio>
#include <cstdlib>

namespace fw {

void fail(std::string_view message) {
    // What the program printed before stays ahead of the message.
    std::fflush(stdout);
    std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
    std::abort();
}

}  // namespace fw
