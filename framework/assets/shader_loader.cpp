/*
 * Takes a shader file's bytes as its source text, one char per byte.
 */
#include "framework/assets/shader_loader.hpp"

#include <string>

namespace fw {

LoadResult<Shader> load_shader(Bytes bytes) { return Shader{std::string(bytes.begin(), bytes.end())}; }

}  // namespace fw
