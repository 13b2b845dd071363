#pragma once

#include <optional>
#include <string_view>

#include "framework/backends/gl/gl_object.hpp"

namespace fw::gl {

// Compiles `source` twice, once with `VERTEX` and once with `FRAGMENT` defined, and links
// the two stages. A source without a `#version` line is taken as GLSL 4.30 core. On failure
// prints the shader's name on one line and the driver's log on the next, and gives none. The
// driver's compiler is let go after each build, its memory freed until the next.
std::optional<GlObject> build_program(std::string_view source, std::string_view name);

}  // namespace fw::gl
