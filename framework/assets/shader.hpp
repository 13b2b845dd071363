#pragma once

#include <string>

namespace fw {

// Asset: the text of a shader file, both stages in one source.
struct Shader {
    std::string source;
};

}  // namespace fw
