#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <unordered_map>
#include <vector>

#include "framework/backends/gl/gl_device.hpp"
#include "framework/backends/gl/gl_object.hpp"
#include "framework/backends/gl/palettes.hpp"
#include "framework/render/draw_list.hpp"
#include "framework/render/glyph_atlas.hpp"
#include "framework/render/render_device.hpp"

namespace fw::gl {

// Resource: which version of each picture is on the GPU, the sampler pictures get, and the
// palettes of those held as indices.
struct ImageUploads {
    std::unordered_map<std::uint64_t, std::uint64_t> versions{};
    Sampler sampler{};
    ImageFilter filter = ImageFilter::Linear;  // the sampler's
    PaletteTable palettes{};
};

// Resource: a linked program per shader asset; none for a shader that failed to build.
struct GlShaders {
    struct Entry {
        std::uint64_t version = 0;
        std::optional<GlObject> program{};
    };
    std::unordered_map<std::uint64_t, Entry> entries{};

    // The program of `shader`, or 0 while it has none.
    GLuint program(AssetId<Shader> shader) const {
        const auto found = entries.find(shader.value);
        return found == entries.end() || !found->second.program ? 0 : found->second.program->name();
    }
};

// Resource: the vertices of each mesh on the GPU: position, normal and texture coordinate
// at attribute locations 0, 1 and 2.
struct GlMeshes {
    struct Entry {
        std::uint64_t version = 0;
        GlObject vertex_array{};
        GlObject vertices{};
        GLsizei count = 0;
        GLenum mode = GL_TRIANGLES;
    };
    std::unordered_map<std::uint64_t, Entry> entries{};
};

// Resource: the pages of the glyph atlases as textures, by atlas and page. A texture holds
// its page's rows only.
struct GlyphTextures {
    struct Entry {
        std::uint64_t version = 0;
        std::optional<GlTexture> texture{};
        std::uint32_t rows = 0;
    };
    std::map<std::pair<AtlasKey, std::size_t>, Entry> entries{};
    Sampler sampler{};  // glyphs are drawn one texel per pixel
};

// How many textures one draw call of quads can sample from.
inline constexpr std::size_t quad_texture_slots = 8;

// One vertex of a quad as the quad program takes it.
struct QuadVertex {
    std::array<float, 3> position{};
    std::array<float, 2> uv{};
    std::array<float, 4> color{};
    GLint slot = 0;      // which of the draw call's textures the quad shows
    GLint palette = -1;  // the palette table's row that colours its indices, -1 for a texture of colours
};

// Resource: the program, buffers and scratch space that draw quads: a run of quads over up
// to `quad_texture_slots` textures in one call. Empty until the first frame that draws.
struct QuadPipeline {
    GlObject program{};
    GlObject vertex_array{};
    GlObject vertices{};
    GlObject indices{};
    std::size_t index_capacity = 0;  // quads the index buffer covers
    // A uniform block of each quad run's view projection, `view_stride` bytes apart, in one
    // buffer a frame: plain uniforms would cost the driver a megabyte of upload space.
    GlObject views{};
    std::size_t view_stride = 0;
    std::vector<QuadVertex> scratch{};
    std::vector<GLsizei> counts{};  // of the draws of one call
    std::vector<const void*> offsets{};
    std::uint64_t draw_calls = 0;  // of one pass over the last drawn frame's items, for tests and benchmarks
};

// Resource: set `requested` and the next drawn frame is read back into `frame` before it is
// shown. For tests.
struct FrameCapture {
    struct Frame {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        std::vector<std::uint8_t> rgba{};  // rows from the top

        // The pixel at (x, y) from the top-left corner.
        std::array<std::uint8_t, 4> at(std::uint32_t x, std::uint32_t y) const {
            const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
            return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
        }
    };
    bool requested = false;
    std::optional<Frame> frame{};
};

}  // namespace fw::gl
