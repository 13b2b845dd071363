#pragma once

#include "framework/assets/load_result.hpp"
#include "framework/assets/shader.hpp"

namespace fw {

// Takes a shader file's text as it stands.
LoadResult<Shader> load_shader(Bytes bytes);

}  // namespace fw
