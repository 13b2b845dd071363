#include "framework/ecs/fail.hpp"

#include <cstdio>
#include <cstdlib>

namespace fw {

void fail(std::string_view message) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
    std::fflush(stdout);
    std::abort();
}

}  // namespace fw
