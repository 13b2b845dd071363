#include "framework/ecs/fail.hpp"

#include <cstdio>
#include <cstdlib>

namespace fw {

namespace {

void print_last_line(std::string_view message) {
    // What the program printed before stays ahead of the message.
    std::fflush(stdout);
    std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
}

}  // namespace

void fail(std::string_view message) {
    print_last_line(message);
    std::abort();
}

void exit_failure(std::string_view message) {
    print_last_line(message);
    std::exit(EXIT_FAILURE);
}

}  // namespace fw
