/*
 * Hands out dense type numbers from one counter, in order of first use, and turns mangled symbol
 * names into readable ones.
 */
#include "framework/ecs/type_info.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace fw::detail {

TypeId next_type_id() {
    static TypeId next = 0;
    return next++;
}

}  // namespace fw::detail

namespace fw {

std::string demangle(const char* symbol) {
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(symbol, nullptr, nullptr, &status),
                                                               &std::free);
    // If demangling fails, the mangled name is returned as given.
    return status == 0 ? readable.get() : symbol;
}

}  // namespace fw
