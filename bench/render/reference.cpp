/*
 * Builds a hand-written OpenGL version of a scene to compare against the framework's renderer. The
 * constructor compiles a shader pair that multiplies a texture by a per-vertex tint. It turns the
 * pictures, the cables and the text (laid out with the framework's own glyph atlases) into
 * triangles grouped by texture, concatenates them into one static vertex buffer, and records one
 * run of first vertex and count per non-empty group. draw binds the program and vertex array once,
 * then issues one glDrawArrays per run. Both the constructor and the destructor need the GL
 * context current.
 */
#include "bench/render/reference.hpp"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <map>
#include <stdexcept>
#include <utility>

#include "framework/assets/assets.hpp"
#include "framework/render/glyph_atlas.hpp"
#include "framework/render/text_layout.hpp"

namespace bench {

namespace {

// The uniform at location 0 is the matrix draw sets with glUniformMatrix4fv(0, ...), and
// attributes 0 to 2 are the Vertex fields the constructor points at.
constexpr const char* vertex_source = R"(#version 430 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec4 color;
layout(location = 0) uniform mat4 view_projection;
out vec2 picture_uv;
out vec4 tint;
void main() {
    gl_Position = view_projection * vec4(position, 0.0, 1.0);
    picture_uv = uv;
    tint = color;
}
)";

// Binding 0 is the unit draw activates with GL_TEXTURE0. Glyph textures read as white with
// coverage alpha, so a black tint yields black text whose edges blend.
constexpr const char* fragment_source = R"(#version 430 core
layout(binding = 0) uniform sampler2D picture;
in vec2 picture_uv;
in vec4 tint;
out vec4 frag_color;
void main() {
    frag_color = texture(picture, picture_uv) * tint;
}
)";

// The constructor's attribute pointers use sizeof(Vertex) as the stride and offsetof for uv and
// color, so reordering fields here also moves the shader inputs.
struct Vertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
};

// Throws when compilation fails, which propagates out of Reference's constructor.
GLuint compile(GLenum stage, const char* source) {
    const GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) throw std::runtime_error("the reference shader does not compile");
    return shader;
}

// One mip level with nearest filtering. `wrap` is clamp for pictures, whose uv stays in 0..1, and
// repeat for the cable picture, whose u keeps growing along a cable. The texture is left bound.
GLuint texture_of(const fw::Image& image, GLint wrap) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(image.width), static_cast<GLsizei>(image.height), 0,
                 GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return texture;
}

GLuint coverage_texture_of(const fw::GlyphPage& page) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Coverage rows are one byte per texel and need not be a multiple of four bytes long, so
    // unpack alignment drops to 1 for the upload and returns to GL's default of 4 afterwards.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, static_cast<GLsizei>(fw::GlyphAtlas::page_size),
                 static_cast<GLsizei>(page.rows), 0, GL_RED, GL_UNSIGNED_BYTE, page.coverage.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The swizzle reads red, green and blue as 1 and alpha from the red coverage channel, so the
    // fragment shader needs no special case for text.
    const GLint white_with_coverage[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, white_with_coverage);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return texture;
}

// Two triangles over the rectangle from `min` to `max` (y up), the texture from `uv_min`
// at the top-left to `uv_max` at the bottom-right.
void add_rect(std::vector<Vertex>& out, glm::vec2 min, glm::vec2 max, glm::vec2 uv_min, glm::vec2 uv_max,
              glm::vec4 color) {
    const Vertex top_left{{min.x, max.y}, uv_min, color};
    const Vertex top_right{{max.x, max.y}, {uv_max.x, uv_min.y}, color};
    const Vertex bottom_right{{max.x, min.y}, uv_max, color};
    const Vertex bottom_left{{min.x, min.y}, {uv_min.x, uv_max.y}, color};
    // The two triangles share the top-left to bottom-right diagonal.
    out.insert(out.end(), {top_left, top_right, bottom_right, bottom_right, bottom_left, top_left});
}

// The triangles of a cable, placed as the ribbon shader places its strip.
void add_cable(std::vector<Vertex>& out, const SceneCable& cable) {
    const std::size_t count = cable.points.size();
    std::vector<Vertex> strip;
    for (std::size_t i = 0; i < count; ++i) {
        // A central difference of the neighbours, one-sided at the ends: point 0 uses points[1] -
        // points[0]. With a single point the difference is zero.
        const glm::vec2 ahead = cable.points[std::min(i + 1, count - 1)] - cable.points[i == 0 ? 0 : i - 1];
        // Rotates the direction a quarter turn counter-clockwise. A zero direction falls back to
        // straight up, so normalize never sees a zero vector.
        const glm::vec2 across =
            glm::length(ahead) > 0.0f ? glm::normalize(glm::vec2(-ahead.y, ahead.x)) : glm::vec2(0.0f, 1.0f);
        // u advances one eighth per point, so the repeating texture wraps once every eight points.
        const float u = static_cast<float>(i) / 8.0f;
        strip.push_back({cable.points[i] - across * cable.width * 0.5f, {u, 0.0f}, glm::vec4(1.0f)});
        strip.push_back({cable.points[i] + across * cable.width * 0.5f, {u, 1.0f}, glm::vec4(1.0f)});
    }
    // Each pair of strip vertices meets the next pair in two triangles. For 200 points: 400 strip
    // vertices, 199 segments, 1194 vertices. Fewer than two points add nothing.
    for (std::size_t i = 0; i + 3 < strip.size(); i += 2) {
        out.insert(out.end(), {strip[i], strip[i + 1], strip[i + 2], strip[i + 2], strip[i + 1], strip[i + 3]});
    }
}

}  // namespace

Reference::Reference(const SceneShape& shape, const fw::Font& font) {
    program_ = glCreateProgram();
    const GLuint vertex = compile(GL_VERTEX_SHADER, vertex_source);
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragment_source);
    glAttachShader(program_, vertex);
    glAttachShader(program_, fragment);
    glLinkProgram(program_);
    // The shaders are flagged for deletion and freed along with the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);

    // Triangles by texture: the pictures, the cables, then the glyph pages.
    std::vector<std::vector<Vertex>> by_texture(shape.images.size());
    for (const fw::Image& image : shape.images) textures_.push_back(texture_of(image, GL_CLAMP_TO_EDGE));
    for (const ScenePicture& picture : shape.pictures) {
        const fw::Image& image = shape.images[picture.image];
        // Pictures are drawn at their pixel size. The vec2 conversion drops position.z, so depth
        // plays no part and overlap follows run order.
        const glm::vec2 half = glm::vec2(image.width, image.height) * 0.5f;
        const glm::vec2 centre{picture.position};
        add_rect(by_texture[picture.image], centre - half, centre + half, {0.0f, 0.0f}, {1.0f, 1.0f}, glm::vec4(1.0f));
    }
    if (!shape.cables.empty()) {
        textures_.push_back(texture_of(shape.cable_picture, GL_REPEAT));
        std::vector<Vertex>& cables = by_texture.emplace_back();
        for (const SceneCable& cable : shape.cables) add_cable(cables, cable);
    }

    // layout_text needs a font handle and an atlas store. These local ones live only through the
    // constructor, long enough to upload the pages they fill.
    fw::Assets<fw::Font> fonts;
    const fw::Handle<fw::Font> handle = fonts.add(font);
    fw::GlyphAtlases atlases;
    std::vector<fw::TextLayout> layouts;
    for (const SceneText& text : shape.texts) {
        layouts.push_back(
            fw::layout_text(fw::Text{.sections = {{text.line, handle, text.size, fw::black}}}, fonts, atlases, 1.0f));
    }
    // Glyph pages hold only the rows in use of their square: v is scaled to those.
    const auto rows = [&](const fw::PositionedGlyph& glyph) {
        return static_cast<float>(atlases.find(glyph.atlas)->pages()[glyph.page].rows);
    };
    // One vertex list per atlas page. The ordered map fixes the order in which glyph runs are
    // drawn.
    std::map<std::pair<fw::AtlasKey, std::size_t>, std::vector<Vertex>> glyphs;
    // On-screen text is placed against this size, so draw must be given the same size for it to
    // land in place.
    const glm::vec2 window{1280.0f, 720.0f};
    for (std::size_t i = 0; i < shape.texts.size(); ++i) {
        const SceneText& text = shape.texts[i];
        const fw::TextLayout& layout = layouts[i];
        // The block's top-left corner in world units (y up).
        const glm::vec2 corner =
            text.on_screen ? glm::vec2(window.x * 0.5f - text.position.x - layout.size.x,
                                       -window.y * 0.5f + text.position.y + layout.size.y)
                           : glm::vec2(text.position.x - layout.size.x * 0.5f, text.position.y + layout.size.y * 0.5f);
        for (const fw::PositionedGlyph& glyph : layout.glyphs) {
            // Glyph uvs are given against the whole square page, but only page.rows rows were
            // uploaded. If a page uses a quarter of its rows, a v of 0.2 becomes 0.8.
            const glm::vec2 v_scale{1.0f, static_cast<float>(fw::GlyphAtlas::page_size) / rows(glyph)};
            // Glyph min and max are y-down offsets from the block's corner, hence corner.y minus
            // max.y for the bottom.
            add_rect(glyphs[{glyph.atlas, glyph.page}], {corner.x + glyph.min.x, corner.y - glyph.max.y},
                     {corner.x + glyph.max.x, corner.y - glyph.min.y}, glyph.uv_min * v_scale, glyph.uv_max * v_scale,
                     glm::vec4(0.0f, 0.0f, 0.0f, 1.0f));
        }
    }
    for (auto& [page, vertices] : glyphs) {
        textures_.push_back(coverage_texture_of(atlases.find(page.first)->pages()[page.second]));
        by_texture.push_back(std::move(vertices));
    }

    std::vector<Vertex> all;
    for (std::size_t texture = 0; texture < by_texture.size(); ++texture) {
        // Groups with no triangles, such as an image no picture uses, get no run, so runs_.size()
        // counts the draw calls exactly.
        if (by_texture[texture].empty()) continue;
        runs_.push_back(
            {textures_[texture], static_cast<GLint>(all.size()), static_cast<GLsizei>(by_texture[texture].size())});
        all.insert(all.end(), by_texture[texture].begin(), by_texture[texture].end());
    }

    glGenVertexArrays(1, &vertex_array_);
    glGenBuffers(1, &vertices_);
    glBindVertexArray(vertex_array_);
    glBindBuffer(GL_ARRAY_BUFFER, vertices_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(all.size() * sizeof(Vertex)), all.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    // Unbinding keeps later GL calls from the framework's renderer from changing this vertex
    // array's attribute setup.
    glBindVertexArray(0);
}

// The textures include the glyph pages created by the constructor.
Reference::~Reference() {
    glDeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
    glDeleteBuffers(1, &vertices_);
    glDeleteVertexArrays(1, &vertex_array_);
    glDeleteProgram(program_);
}

void Reference::draw(glm::uvec2 size) const {
    // All state is set on each call because the framework's renderer draws on the same context
    // between reference frames.
    glViewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
    glEnable(GL_BLEND);
    // Colour uses ordinary alpha blending, and alpha composites as "over", so the framebuffer's
    // alpha stays coherent.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(0.215f, 0.215f, 0.215f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    const glm::vec2 half = glm::vec2(size) * 0.5f;
    // Origin at the window's centre, y up, one unit per pixel, matching the coordinates the
    // constructor placed everything in.
    const glm::mat4 view_projection = glm::ortho(-half.x, half.x, -half.y, half.y, -1.0f, 1.0f);
    glUseProgram(program_);
    glUniformMatrix4fv(0, 1, GL_FALSE, glm::value_ptr(view_projection));
    glBindVertexArray(vertex_array_);
    glActiveTexture(GL_TEXTURE0);
    // Unbinding any sampler object makes each texture's own nearest and wrap parameters apply.
    glBindSampler(0, 0);
    for (const Run& run : runs_) {
        glBindTexture(GL_TEXTURE_2D, run.texture);
        glDrawArrays(GL_TRIANGLES, run.first, run.count);
    }
    glBindVertexArray(0);
}

}  // namespace bench
