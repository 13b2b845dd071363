/*
 * Names a system function for messages: its symbol from the dynamic symbol table is demangled and
 * trimmed to a qualified name. Without a matching symbol, the name is the address written as
 * `system@` text.
 */
#include "framework/ecs/system.hpp"

#include <dlfcn.h>

#include <cstdio>

#include "framework/ecs/type_info.hpp"

namespace fw {

namespace {

// Drops the parameter list and, for template instances, the return type.
std::string strip_signature(std::string name) {
    int depth = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '<') ++depth;
        if (name[i] == '>') --depth;
        // Angle-bracket depth is tracked so that a '(' inside template arguments, as in
        // `run<void(int)>(...)`, does not cut the name.
        if (name[i] == '(' && depth == 0) {
            name.resize(i);
            break;
        }
    }
    if (name.starts_with("void ")) name.erase(0, 5);
    return name;
}

}  // namespace

std::string system_name(SystemId id) {
    Dl_info info{};
    const void* address = reinterpret_cast<const void*>(id);
    // Only a symbol that starts exactly at the address counts, not one that merely contains it.
    if (dladdr(address, &info) != 0 && info.dli_sname && info.dli_saddr == address) {
        return strip_signature(demangle(info.dli_sname));
    }
    char text[32];
    std::snprintf(text, sizeof text, "system@%p", address);
    return text;
}

}  // namespace fw
