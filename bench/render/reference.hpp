#pragma once

#include <epoxy/gl.h>

#include <cstddef>
#include <glm/vec2.hpp>
#include <vector>

#include "bench/render/scene.hpp"
#include "framework/assets/font.hpp"

namespace bench {

// The floor of the renderer's work on this machine: a minimal hand-written OpenGL program
// that draws the quads of a scene, built once, from one vertex buffer with one draw call
// per texture, on the current context.
class Reference {
public:
    // Builds the scene's quads (its text laid out with `font`) and uploads them and their
    // textures.
    Reference(const SceneShape& shape, const fw::Font& font);
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;
    ~Reference();

    // Clears a window of `size` pixels and draws the scene into it; the caller presents.
    void draw(glm::uvec2 size) const;

    // The draw calls of one frame.
    std::size_t draw_calls() const { return runs_.size(); }

private:
    // The triangles that show one texture, in the vertex buffer.
    struct Run {
        GLuint texture = 0;
        GLint first = 0;
        GLsizei count = 0;
    };

    GLuint program_ = 0;
    GLuint vertex_array_ = 0;
    GLuint vertices_ = 0;
    GLuint sampler_ = 0;
    std::vector<GLuint> textures_;
    std::vector<Run> runs_;
};

}  // namespace bench
