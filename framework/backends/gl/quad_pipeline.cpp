/*
 * Builds the GL state that draws textured quads. That state is the quad program, a vertex array
 * whose five attributes follow `QuadVertex`, a buffer for view matrices and one index buffer
 * shared by every quad. The vertex shader reads each run's view projection from the uniform block
 * at binding 0. The fragment shader samples one of eight pictures by slot and, for an index
 * picture, fetches the colour from the palette texture at unit 8. `make_quad_pipeline` calls
 * `fail` when the program does not build, and `reserve_quads` grows the index buffer to fit.
 */
#include "framework/backends/gl/quad_pipeline.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <vector>

#include "framework/backends/gl/shader_program.hpp"
#include "framework/ecs/fail.hpp"

namespace fw::gl {

namespace {

constexpr const char* quad_shader = R"(
#ifdef VERTEX
layout(location = 0) in vec3 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
layout(location = 3) in int slot;
layout(location = 4) in int palette;
layout(std140, binding = 0) uniform View { mat4 view_projection; };
out vec2 picture_uv;
out vec4 tint;
flat out int picture_slot;
flat out int picture_palette;
void main() {
    gl_Position = view_projection * vec4(position, 1.0);
    picture_uv = uv;
    tint = color;
    picture_slot = slot;
    picture_palette = palette;
}
#endif
#ifdef FRAGMENT
layout(binding = 0) uniform sampler2D pictures[8];
layout(binding = 8) uniform sampler2D palettes;
in vec2 picture_uv;
in vec4 tint;
flat in int picture_slot;
flat in int picture_palette;
out vec4 frag_color;
// A sampler array may only be indexed by a value that every fragment of a draw shares. The
// quads of one call are drawn as a draw for each stretch of them that shows one picture, so
// the slot is such a value. Pictures have no mipmaps: level 0 is what plain sampling reads.
void main() {
    vec4 texel = textureLod(pictures[picture_slot], picture_uv, 0.0);
    // A picture held as indices finds its colour in its row of the palettes.
    if (picture_palette >= 0) texel = texelFetch(palettes, ivec2(int(texel.r * 255.0 + 0.5), picture_palette), 0);
    frag_color = texel * tint;
}
#endif
)";

}  // namespace

QuadPipeline make_quad_pipeline() {
    std::optional<GlObject> program = build_program(quad_shader, "quad");
    if (!program) fail("the quad shader does not build on this OpenGL driver");
    QuadPipeline pipeline{.program = std::move(*program),
                          .vertex_array = GlObject::make(GlKind::VertexArray),
                          .vertices = GlObject::make(GlKind::Buffer),
                          .indices = GlObject::make(GlKind::Buffer),
                          .views = GlObject::make(GlKind::Buffer)};
    GLint alignment = 0;
    glGetIntegerv(GL_UNIFORM_BUFFER_OFFSET_ALIGNMENT, &alignment);
    // Each matrix slot is at least 64 bytes and at least the driver's offset alignment. With an
    // alignment of 256, the views sit 256 bytes apart, so each run's block can be bound at its own
    // offset.
    pipeline.view_stride = std::max<std::size_t>(sizeof(glm::mat4), static_cast<std::size_t>(alignment));
    glBindVertexArray(pipeline.vertex_array.name());
    glBindBuffer(GL_ARRAY_BUFFER, pipeline.vertices.name());
    constexpr GLsizei stride = sizeof(QuadVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(QuadVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(QuadVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(QuadVertex, color)));
    glEnableVertexAttribArray(3);
    // Slot and palette go through `glVertexAttribIPointer`, so the shader's `int` inputs receive
    // integers rather than values converted to float.
    glVertexAttribIPointer(3, 1, GL_INT, stride, reinterpret_cast<const void*>(offsetof(QuadVertex, slot)));
    glEnableVertexAttribArray(4);
    glVertexAttribIPointer(4, 1, GL_INT, stride, reinterpret_cast<const void*>(offsetof(QuadVertex, palette)));
    // The element buffer belongs to the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, pipeline.indices.name());
    glBindVertexArray(0);
    // Starts with room for 1024 quads, the same floor `reserve_quads` doubles from.
    reserve_quads(pipeline, 1024);
    return pipeline;
}

void reserve_quads(QuadPipeline& pipeline, std::size_t quads) {
    // The buffer never shrinks, and a request within capacity costs nothing.
    if (quads <= pipeline.index_capacity) return;
    // Doubles from the current capacity, or from 1024 at first. For example, asking for 3000 quads
    // from 1024 gives 4096.
    std::size_t capacity = pipeline.index_capacity ? pipeline.index_capacity : 1024;
    while (capacity < quads) capacity *= 2;
    // Two triangles per quad: top-left, top-right, bottom-right and bottom-right, bottom-left, top-left.
    std::vector<std::uint32_t> indices;
    indices.reserve(capacity * 6);
    for (std::uint32_t quad = 0; quad < capacity; ++quad) {
        // Quad q uses vertices 4q to 4q+3, so quad 2 gives the indices 8, 9, 10, 10, 11, 8.
        const std::uint32_t first = quad * 4;
        indices.insert(indices.end(), {first, first + 1, first + 2, first + 2, first + 3, first});
    }
    // Binding the vertex array makes its own element buffer, attached in `make_quad_pipeline`, the
    // one that `glBufferData` fills.
    glBindVertexArray(pipeline.vertex_array.name());
    // The indices depend only on quad numbers, so one upload serves every frame until more quads
    // are needed.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    pipeline.index_capacity = capacity;
}

}  // namespace fw::gl
