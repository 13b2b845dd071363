#pragma once

#include <cstddef>
#include <string>
#include <typeinfo>

namespace fw {

// A small dense number per type, used to index the world's storages and resources.
using TypeId = std::size_t;

namespace detail {
TypeId next_type_id();
}

// The dense number of `T`, handed out on first use.
template <class T>
TypeId type_id() {
    static const TypeId id = detail::next_type_id();
    return id;
}

// A compiler's symbol name made readable, or the name itself if it cannot be.
std::string demangle(const char* symbol);

// The qualified name of `T`, for error messages.
template <class T>
std::string type_name() {
    return demangle(typeid(T).name());
}

}  // namespace fw
