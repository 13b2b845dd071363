#include "framework/backends/gl/render_frame.hpp"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <utility>
#include <variant>
#include <vector>

#include "framework/backends/gl/quad_pipeline.hpp"

namespace fw::gl {

namespace {

// A texture and the sampler it is drawn with.
struct Binding {
    GLuint texture = 0;
    GLuint sampler = 0;

    friend bool operator==(const Binding&, const Binding&) = default;
};

// One draw call: a run of quads over at most `quad_texture_slots` textures, or a mesh.
struct Step {
    const glm::mat4* view_projection = nullptr;
    std::vector<Binding> bindings{};
    std::size_t first_quad = 0;
    std::size_t quads = 0;
    const MeshDraw* mesh = nullptr;
};

// The slot of `binding` in the quad run `step`, taken now if it is new there; none when the
// run is a mesh, is seen through another camera or has no slot left.
std::optional<int> slot_in(Step& step, const glm::mat4* view_projection, Binding binding) {
    if (step.mesh || step.view_projection != view_projection) return std::nullopt;
    const auto found = std::find(step.bindings.begin(), step.bindings.end(), binding);
    if (found != step.bindings.end()) return static_cast<int>(found - step.bindings.begin());
    if (step.bindings.size() == quad_texture_slots) return std::nullopt;
    step.bindings.push_back(binding);
    return static_cast<int>(step.bindings.size() - 1);
}

// What the texture of a quad is on the GPU; none while it is not there yet.
std::optional<Binding> resolve(const QuadTexture& texture, const GpuImages& images, const GlyphTextures& glyphs) {
    if (const auto* image = std::get_if<AssetId<Image>>(&texture)) {
        const GpuImage* gpu = images.get(*image);
        if (!gpu) return std::nullopt;
        return Binding{texture_name(*gpu->texture_view), sampler_name(*gpu->sampler)};
    }
    const auto& page = std::get<AtlasPage>(texture);
    const auto found = glyphs.entries.find({page.atlas, page.page});
    if (found == glyphs.entries.end() || !found->second.texture) return std::nullopt;
    return Binding{found->second.texture->name(), sampler_name(*glyphs.sampler)};
}

// Appends `quad` to the vertices and to the last step if that has a slot for its texture.
void add_quad(const Quad& quad, const glm::mat4* view_projection, Binding binding, std::vector<QuadVertex>& vertices,
              std::vector<Step>& steps) {
    std::optional<int> slot = steps.empty() ? std::nullopt : slot_in(steps.back(), view_projection, binding);
    if (!slot) {
        steps.push_back({view_projection, {binding}, vertices.size() / 4, 0, nullptr});
        slot = 0;
    }
    ++steps.back().quads;
    const glm::vec2 uvs[4] = {quad.uv_min, {quad.uv_max.x, quad.uv_min.y}, quad.uv_max, {quad.uv_min.x, quad.uv_max.y}};
    for (int i = 0; i < 4; ++i) {
        const glm::vec3& p = quad.corners[static_cast<std::size_t>(i)];
        vertices.push_back(
            {{p.x, p.y, p.z}, {uvs[i].x, uvs[i].y}, {quad.color.r, quad.color.g, quad.color.b, quad.color.a}, *slot});
    }
}

// Binds the resources of a material's bind group at their binding points.
void bind_group(const BindGroup& group) {
    std::vector<GLuint> units;
    GLuint sampler = 0;
    for (const BindGroupEntry& entry : group.entries) {
        if (const auto* buffer = std::get_if<Buffer>(&entry.resource)) {
            const GLenum target = (*buffer)->usages().uniform ? GL_UNIFORM_BUFFER : GL_SHADER_STORAGE_BUFFER;
            glBindBufferBase(target, entry.binding, buffer_name(**buffer));
        } else if (const auto* view = std::get_if<TextureView>(&entry.resource)) {
            glActiveTexture(GL_TEXTURE0 + entry.binding);
            glBindTexture(GL_TEXTURE_2D, texture_name(**view));
            units.push_back(entry.binding);
        } else {
            sampler = sampler_name(*std::get<Sampler>(entry.resource));
        }
    }
    for (const GLuint unit : units) glBindSampler(unit, sampler);
}

void draw_mesh(const MeshDraw& draw, const glm::mat4& view_projection, const GlShaders& shaders,
               const GlMeshes& meshes) {
    const GLuint program = shaders.program(draw.shader);
    const auto mesh = meshes.entries.find(draw.mesh.value);
    if (!program || mesh == meshes.entries.end() || mesh->second.count == 0) return;
    glUseProgram(program);
    glUniformMatrix4fv(0, 1, GL_FALSE, glm::value_ptr(view_projection));
    glUniformMatrix4fv(1, 1, GL_FALSE, glm::value_ptr(draw.model));
    bind_group(*draw.bind_group);
    glBindVertexArray(mesh->second.vertex_array.name());
    glDrawArrays(mesh->second.mode, 0, mesh->second.count);
}

FrameCapture::Frame read_back(std::uint32_t width, std::uint32_t height) {
    FrameCapture::Frame frame{width, height, std::vector<std::uint8_t>(std::size_t{width} * height * 4)};
    std::vector<std::uint8_t> bottom_up(frame.rgba.size());
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_RGBA, GL_UNSIGNED_BYTE,
                 bottom_up.data());
    const std::size_t row = std::size_t{width} * 4;
    for (std::uint32_t y = 0; y < height; ++y) {
        std::copy_n(bottom_up.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row), row,
                    frame.rgba.begin() + static_cast<std::ptrdiff_t>(y * row));
    }
    return frame;
}

}  // namespace

void upload_glyph_pages(Res<GlyphAtlases> atlases, ResMut<GlyphTextures> textures) {
    std::erase_if(textures->entries, [&](const auto& entry) {
        const GlyphAtlas* atlas = atlases->find(entry.first.first);
        return !atlas || entry.first.second >= atlas->pages().size();
    });
    for (const auto& [key, atlas] : atlases->all()) {
        for (std::size_t page = 0; page < atlas.pages().size(); ++page) {
            GlyphTextures::Entry& entry = textures->entries[{key, page}];
            const std::uint64_t version = atlas.page_version(page);
            if (entry.texture && entry.version == version) continue;
            if (!entry.texture) entry.texture.emplace();
            entry.texture->upload(atlas.pages()[page]);
            entry.version = version;
        }
    }
}

void render_frame(Res<DrawList> list, Res<ClearColor> clear, Query<const Window, With<PrimaryWindow>> windows,
                  Res<GpuImages> images, Res<GlyphTextures> glyphs, Res<GlShaders> shaders, Res<GlMeshes> meshes,
                  ResMut<QuadPipeline> quads, ResMut<FrameCapture> capture) {
    const Window& window = windows.single();
    // A minimised window has nothing to draw on; drawing resumes once it has pixels again.
    if (window.is_empty()) return;
    glViewport(0, 0, static_cast<GLsizei>(window.physical_width), static_cast<GLsizei>(window.physical_height));
    // Colours are sRGB values already: they go to the screen unconverted.
    glDisable(GL_FRAMEBUFFER_SRGB);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(clear->color.r, clear->color.g, clear->color.b, clear->color.a);
    glClear(GL_COLOR_BUFFER_BIT);

    const glm::mat4 screen = glm::ortho(0.0f, list->logical_size.x, list->logical_size.y, 0.0f, -1.0f, 1.0f);
    std::vector<QuadVertex>& vertices = quads->scratch;
    vertices.clear();
    // Runs of quads mostly show one texture (the glyphs of a text): it is looked up once per run.
    std::optional<QuadTexture> last_texture;
    std::optional<Binding> last_binding;
    const auto binding_of = [&](const QuadTexture& texture) {
        if (texture != last_texture) {
            last_texture = texture;
            last_binding = resolve(texture, *images, *glyphs);
        }
        return last_binding;
    };
    std::vector<Step> steps;
    if (list->view_projection) {
        for (const DrawItem& item : list->world) {
            if (const auto* mesh = std::get_if<MeshDraw>(&item.shape)) {
                steps.push_back({&*list->view_projection, {}, 0, 0, mesh});
                continue;
            }
            const Quad& quad = std::get<Quad>(item.shape);
            if (const auto binding = binding_of(quad.texture))
                add_quad(quad, &*list->view_projection, *binding, vertices, steps);
        }
    }
    for (const Quad& quad : list->screen) {
        if (const auto binding = binding_of(quad.texture)) add_quad(quad, &screen, *binding, vertices, steps);
    }

    reserve_quads(*quads, vertices.size() / 4);
    glBindBuffer(GL_ARRAY_BUFFER, quads->vertices.name());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(QuadVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    quads->draw_calls = 0;
    for (const Step& step : steps) {
        ++quads->draw_calls;
        if (step.mesh) {
            draw_mesh(*step.mesh, *step.view_projection, *shaders, *meshes);
            continue;
        }
        glUseProgram(quads->program.name());
        glUniformMatrix4fv(0, 1, GL_FALSE, glm::value_ptr(*step.view_projection));
        for (std::size_t slot = 0; slot < step.bindings.size(); ++slot) {
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(slot));
            glBindTexture(GL_TEXTURE_2D, step.bindings[slot].texture);
            glBindSampler(static_cast<GLuint>(slot), step.bindings[slot].sampler);
        }
        glBindVertexArray(quads->vertex_array.name());
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(step.quads * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(step.first_quad * 6 * sizeof(std::uint32_t)));
    }
    glBindVertexArray(0);

    if (capture->requested) {
        capture->frame = read_back(window.physical_width, window.physical_height);
        capture->requested = false;
    }
}

}  // namespace fw::gl
