#include "framework/backends/gl/render_frame.hpp"

#include <algorithm>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <utility>
#include <variant>
#include <vector>

#include "framework/backends/gl/damage.hpp"
#include "framework/backends/gl/frame_target.hpp"
#include "framework/backends/gl/occlusion.hpp"
#include "framework/backends/gl/quad_pipeline.hpp"

namespace fw::gl {

namespace {

// A texture and the sampler it is drawn with.
struct Binding {
    GLuint texture = 0;
    GLuint sampler = 0;

    friend bool operator==(const Binding&, const Binding&) = default;
};

// One draw call: a run of quads over at most `quad_texture_slots` textures, or a mesh. The
// quads go in one multi-draw call, a draw for each stretch of them that shows one texture;
// the stretches' index counts and offsets are the pipeline's `counts` and `offsets` from
// `first_stretch` on.
struct Step {
    const glm::mat4* view_projection = nullptr;
    std::array<Binding, quad_texture_slots> bindings{};
    std::size_t textures = 0;  // bindings in use
    std::size_t first_stretch = 0;
    std::size_t stretches = 0;
    int last_slot = 0;        // of the last stretch
    GLintptr view_block = 0;  // where the pipeline's `views` hold `view_projection`
    const MeshDraw* mesh = nullptr;
};

// Where drawing can begin partway through the steps: at a quad, in its step and stretch.
struct StepStart {
    std::size_t step = 0;
    std::size_t stretch = 0;
    std::size_t quad = 0;
};

// What lets a piece of the window skip items it cannot show: the world's quads that hide what
// is drawn before them (each `item` the place of its start), and the pixels each stretch of
// quads can touch.
struct Culling {
    std::vector<Occluder> occluders{};
    std::vector<StepStart> starts{};
    std::vector<PixelRect> stretches{};
};

// The slot of `binding` in the quad run `step`, taken now if it is new there; none when the
// run is a mesh, is seen through another camera or has no slot left.
std::optional<int> slot_in(Step& step, const glm::mat4* view_projection, Binding binding) {
    if (step.mesh || step.view_projection != view_projection) return std::nullopt;
    const auto end = step.bindings.begin() + static_cast<std::ptrdiff_t>(step.textures);
    const auto found = std::find(step.bindings.begin(), end, binding);
    if (found != end) return static_cast<int>(found - step.bindings.begin());
    if (step.textures == quad_texture_slots) return std::nullopt;
    step.bindings[step.textures] = binding;
    return static_cast<int>(step.textures++);
}

// Texture coordinates on a picture, from `min` at its top-left to `max`.
struct UvRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{1.0f};
};

// The texture of a quad on the GPU, and how a quad's texture coordinates on its picture map onto
// it: times `scale`, plus `offset`. A glyph page's texture holds only the rows in use of its
// square; a picture's may hold only the part of it that shows (`held`), and a quad is then
// drawn over that part alone. `image` is the picture's upload; none for a glyph page.
struct Resolved {
    Binding binding{};
    GLint palette = -1;  // as the quad's vertices take it
    glm::vec2 scale{1.0f};
    glm::vec2 offset{0.0f};
    std::optional<UvRect> held{};
    const GpuImage* image = nullptr;
};

// What the texture of a quad is on the GPU; none while it is not there yet.
std::optional<Resolved> resolve(const QuadTexture& texture, const GpuImages& images, const GlyphTextures& glyphs) {
    if (const auto* image = std::get_if<AssetId<Image>>(&texture)) {
        const GpuImage* gpu = images.get(*image);
        if (!gpu) return std::nullopt;
        const GlTexture& picture = gl_texture(*gpu->texture_view);
        Resolved resolved{.binding = {picture.name(), sampler_name(*gpu->sampler)},
                          .palette = picture.palette_row() ? static_cast<GLint>(*picture.palette_row()) : -1,
                          .image = gpu};
        if (gpu->held == TexelRect{0, 0, gpu->size.x, gpu->size.y}) return resolved;
        const glm::vec2 size(gpu->size);
        const UvRect held{glm::vec2(gpu->held.x0, gpu->held.y0) / size, glm::vec2(gpu->held.x1, gpu->held.y1) / size};
        resolved.scale = 1.0f / (held.max - held.min);
        resolved.offset = -held.min * resolved.scale;
        resolved.held = held;
        return resolved;
    }
    const auto& page = std::get<AtlasPage>(texture);
    const auto found = glyphs.entries.find({page.atlas, page.page});
    if (found == glyphs.entries.end() || !found->second.texture || found->second.rows == 0) return std::nullopt;
    return Resolved{
        .binding = {found->second.texture->name(), sampler_name(*glyphs.sampler)},
        .scale = {1.0f, static_cast<float>(GlyphAtlas::page_size) / static_cast<float>(found->second.rows)}};
}

// The part of `quad` that shows the texture coordinates `held` of its picture; none when it
// shows none of them. A quad inside them is given back as it is.
std::optional<Quad> clipped(const Quad& quad, const UvRect& held) {
    const glm::vec2 min = held.min;
    const glm::vec2 max = held.max;
    // Along each axis, the share of the way from the quad's first corner to its far one.
    glm::vec2 from{0.0f};
    glm::vec2 to{1.0f};
    for (int axis = 0; axis < 2; ++axis) {
        const float start = quad.uv_min[axis];
        const float end = quad.uv_max[axis];
        if (start == end) {
            if (start < min[axis] || start > max[axis]) return std::nullopt;
            continue;
        }
        const float enter = (min[axis] - start) / (end - start);
        const float leave = (max[axis] - start) / (end - start);
        from[axis] = std::max(std::min(enter, leave), 0.0f);
        to[axis] = std::min(std::max(enter, leave), 1.0f);
        if (from[axis] >= to[axis]) return std::nullopt;
    }
    if (from == glm::vec2(0.0f) && to == glm::vec2(1.0f)) return quad;
    const auto& c = quad.corners;
    const auto at = [&](const float s, const float t) {
        return glm::mix(glm::mix(c[0], c[1], s), glm::mix(c[3], c[2], s), t);
    };
    Quad part = quad;
    part.corners = {at(from.x, from.y), at(to.x, from.y), at(to.x, to.y), at(from.x, to.y)};
    part.uv_min = glm::mix(quad.uv_min, quad.uv_max, from);
    part.uv_max = glm::mix(quad.uv_min, quad.uv_max, to);
    return part;
}

// Appends `quad` to the vertices and to the last step if that has a slot for its texture.
void add_quad(const Quad& quad, const glm::mat4* view_projection, const Resolved& texture, QuadPipeline& quads,
              std::vector<Step>& steps) {
    std::optional<int> slot = steps.empty() ? std::nullopt : slot_in(steps.back(), view_projection, texture.binding);
    if (!slot) {
        steps.push_back({.view_projection = view_projection,
                         .bindings = {texture.binding},
                         .textures = 1,
                         .first_stretch = quads.counts.size()});
        slot = 0;
    }
    Step& step = steps.back();
    std::vector<QuadVertex>& vertices = quads.scratch;
    if (step.stretches == 0 || step.last_slot != *slot) {
        quads.counts.push_back(0);
        quads.offsets.push_back(reinterpret_cast<const void*>(vertices.size() / 4 * 6 * sizeof(std::uint32_t)));
        ++step.stretches;
        step.last_slot = *slot;
    }
    quads.counts.back() += 6;
    const glm::vec2 min = quad.uv_min * texture.scale + texture.offset;
    const glm::vec2 max = quad.uv_max * texture.scale + texture.offset;
    const glm::vec2 uvs[4] = {min, {max.x, min.y}, max, {min.x, max.y}};
    for (int i = 0; i < 4; ++i) {
        const glm::vec3& p = quad.corners[static_cast<std::size_t>(i)];
        vertices.push_back({{p.x, p.y, p.z},
                            {uvs[i].x, uvs[i].y},
                            {quad.color.r, quad.color.g, quad.color.b, quad.color.a},
                            *slot,
                            texture.palette});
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
            glBindTexture(GL_TEXTURE_2D, gl_texture(**view).colours_name());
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

// The draw calls of the list's items in order, their quads' vertices uploaded: the world's
// items through the camera, then the screen's texts through `screen`. Notes in `culling` the
// world's quads that are opaque over some of the `window`'s pixels, where they start, and the
// pixels of the window that each stretch can touch.
std::vector<Step> build_steps(const DrawList& list, const glm::mat4& screen, const GpuImages& images,
                              const GlyphTextures& glyphs, QuadPipeline& quads, const glm::uvec2 window,
                              Culling& culling) {
    quads.scratch.clear();
    quads.counts.clear();
    quads.offsets.clear();
    // Runs of quads mostly show one texture (the glyphs of a text): it is looked up once per run.
    std::optional<QuadTexture> last_texture;
    std::optional<Resolved> last_binding;
    std::vector<Step> steps;
    const auto add = [&](const Quad& quad, const glm::mat4* view_projection) {
        if (quad.texture != last_texture) {
            last_texture = quad.texture;
            last_binding = resolve(quad.texture, images, glyphs);
        }
        if (!last_binding) return;
        // A picture cut to the part that shows is drawn over that part alone.
        const std::optional<Quad> part = last_binding->held ? clipped(quad, *last_binding->held) : quad;
        if (!part) return;
        add_quad(*part, view_projection, *last_binding, quads, steps);
        const PixelRect touched =
            quad_pixels(*part, *view_projection, window).value_or(PixelRect{{0, 0}, glm::ivec2(window)});
        if (culling.stretches.size() < quads.counts.size()) {
            culling.stretches.push_back(touched);
        } else {
            culling.stretches.back() = unite(culling.stretches.back(), touched);
        }
    };
    if (list.view_projection) {
        const glm::mat4* world = &*list.view_projection;
        for (const DrawKey key : list.order) {
            const DrawItem& item = list.world[key.index()];
            if (const auto* mesh = std::get_if<MeshDraw>(&item)) {
                steps.push_back({.view_projection = world, .mesh = mesh});
            } else if (const auto* text = std::get_if<TextDraw>(&item)) {
                text->for_each_quad([&](const Quad& quad) { add(quad, world); });
            } else {
                const Quad& quad = std::get<Quad>(item);
                add(quad, world);
                const GpuImage* gpu = last_binding ? last_binding->image : nullptr;
                if (!gpu) continue;
                const PixelRect opaque = opaque_pixels(quad, *world, window, gpu->size, gpu->opaque);
                if (opaque.area() == 0) continue;
                culling.starts.push_back({steps.size() - 1, quads.counts.size() - 1, quads.scratch.size() / 4 - 1});
                culling.occluders.push_back({culling.starts.size() - 1, opaque});
            }
        }
    }
    for (const TextDraw& text : list.screen) text.for_each_quad([&](const Quad& quad) { add(quad, &screen); });

    const std::vector<QuadVertex>& vertices = quads.scratch;
    reserve_quads(quads, vertices.size() / 4);
    glBindBuffer(GL_ARRAY_BUFFER, quads.vertices.name());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(QuadVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    std::vector<std::uint8_t> views;
    for (Step& step : steps) {
        if (step.mesh) continue;
        step.view_block = static_cast<GLintptr>(views.size());
        views.resize(views.size() + quads.view_stride);
        std::memcpy(views.data() + step.view_block, glm::value_ptr(*step.view_projection), sizeof(glm::mat4));
    }
    glBindBuffer(GL_UNIFORM_BUFFER, quads.views.name());
    glBufferData(GL_UNIFORM_BUFFER, static_cast<GLsizeiptr>(views.size()), views.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_UNIFORM_BUFFER, 0);
    quads.draw_calls = steps.size();
    return steps;
}

// Draws the steps from `start` on within `piece`, leaving out the stretches of quads that
// fall outside it.
void draw_steps(const std::vector<Step>& steps, const StepStart& start, const PixelRect& piece,
                const std::vector<PixelRect>& stretches, const GlShaders& shaders, const GlMeshes& meshes,
                const QuadPipeline& quads, const GLuint palettes) {
    std::vector<GLsizei> counts;
    std::vector<const void*> offsets;
    for (std::size_t s = start.step; s < steps.size(); ++s) {
        const Step& step = steps[s];
        if (step.mesh) {
            draw_mesh(*step.mesh, *step.view_projection, shaders, meshes);
            continue;
        }
        counts.clear();
        offsets.clear();
        const std::size_t first = s == start.step ? start.stretch : step.first_stretch;
        for (std::size_t stretch = first; stretch < step.first_stretch + step.stretches; ++stretch) {
            if (!overlaps(stretches[stretch], piece)) continue;
            counts.push_back(quads.counts[stretch]);
            offsets.push_back(quads.offsets[stretch]);
            // The first step begins at the start's quad, partway through its stretch.
            if (s != start.step || stretch != start.stretch) continue;
            const std::uintptr_t begin = start.quad * 6 * sizeof(std::uint32_t);
            counts.back() -= static_cast<GLsizei>((begin - reinterpret_cast<std::uintptr_t>(offsets.back())) /
                                                  sizeof(std::uint32_t));
            offsets.back() = reinterpret_cast<const void*>(begin);
        }
        if (counts.empty()) continue;
        glUseProgram(quads.program.name());
        glBindBufferRange(GL_UNIFORM_BUFFER, 0, quads.views.name(), step.view_block, sizeof(glm::mat4));
        for (std::size_t slot = 0; slot < step.textures; ++slot) {
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(slot));
            glBindTexture(GL_TEXTURE_2D, step.bindings[slot].texture);
            glBindSampler(static_cast<GLuint>(slot), step.bindings[slot].sampler);
        }
        glActiveTexture(GL_TEXTURE0 + quad_texture_slots);
        glBindTexture(GL_TEXTURE_2D, palettes);
        glBindSampler(quad_texture_slots, 0);
        glBindVertexArray(quads.vertex_array.name());
        glMultiDrawElements(GL_TRIANGLES, counts.data(), GL_UNSIGNED_INT, offsets.data(),
                            static_cast<GLsizei>(counts.size()));
    }
    glBindVertexArray(0);
}

// Draws the list into the target within each of its `redrawn` rectangles: the clear colour,
// then every item in order over it. Where a quad hides all before it, drawing begins at it.
void draw_into(const FrameTarget& target, const DrawList& list, const GpuImages& images, const GlyphTextures& glyphs,
               const GLuint palettes, const GlShaders& shaders, const GlMeshes& meshes, QuadPipeline& quads) {
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer.name());
    glViewport(0, 0, static_cast<GLsizei>(target.size.x), static_cast<GLsizei>(target.size.y));
    // Colours are sRGB values already: they go to the screen unconverted.
    glDisable(GL_FRAMEBUFFER_SRGB);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(list.clear_color.r, list.clear_color.g, list.clear_color.b, list.clear_color.a);
    // Not made before the window shows: the driver's first shader compile is its slowest.
    if (!quads.program.name()) quads = make_quad_pipeline();
    const glm::mat4 screen = screen_projection(list.logical_size);
    Culling culling;
    const std::vector<Step> steps = build_steps(list, screen, images, glyphs, quads, target.size, culling);
    glEnable(GL_SCISSOR_TEST);
    for (const PixelRect& rect : target.redrawn) {
        for (const Piece& piece : pieces(rect, culling.occluders)) {
            glScissor(piece.rect.min.x, piece.rect.min.y, piece.rect.max.x - piece.rect.min.x,
                      piece.rect.max.y - piece.rect.min.y);
            if (!piece.from) glClear(GL_COLOR_BUFFER_BIT);
            draw_steps(steps, piece.from ? culling.starts[*piece.from] : StepStart{}, piece.rect, culling.stretches,
                       shaders, meshes, quads, palettes);
        }
    }
    glDisable(GL_SCISSOR_TEST);
}

// Whether the frame is the clear colour alone, as the first one is before anything has
// loaded.
bool shows_only_the_clear_colour(const DrawList& list) {
    return (!list.view_projection || list.world.empty()) && list.screen.empty();
}

// Clears the window's back buffer itself: a frame of the clear colour alone needs neither the
// offscreen copy nor the copying of it, whose first use costs the software driver a shader
// compile, so the first frame costs what a bare window's does.
void clear_window(const Color& color, const glm::uvec2 size) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
    glDisable(GL_SCISSOR_TEST);
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

// The rectangles as the window's presenting takes them, clipped to the window.
std::vector<SDL_Rect> sdl_rects(const std::vector<PixelRect>& rects, const glm::uvec2 size) {
    std::vector<SDL_Rect> converted;
    for (const PixelRect& rect : rects) {
        const glm::ivec2 min = glm::max(rect.min, glm::ivec2(0));
        const glm::ivec2 max = glm::min(rect.max, glm::ivec2(size));
        if (min.x < max.x && min.y < max.y) converted.push_back({min.x, min.y, max.x - min.x, max.y - min.y});
    }
    return converted;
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

void upload_glyph_pages(ResMut<GlyphAtlases> atlases, ResMut<GlyphTextures> textures) {
    std::erase_if(textures->entries, [&](const auto& entry) {
        const GlyphAtlas* atlas = atlases->find(entry.first.first);
        return !atlas || entry.first.second >= atlas->pages().size();
    });
    for (auto& [key, atlas] : atlases->all()) {
        for (std::size_t page = 0; page < atlas.pages().size(); ++page) {
            GlyphTextures::Entry& entry = textures->entries[{key, page}];
            const std::uint64_t version = atlas.page_version(page);
            if (entry.texture && entry.version == version) continue;
            if (!entry.texture) entry.texture.emplace();
            const GlyphPage& glyphs = atlas.pages()[page];
            // The rows the atlas freed are on the texture only, so a grown page keeps them from there.
            if (entry.rows != glyphs.rows) {
                entry.texture->resize_coverage(GlyphAtlas::page_size, glyphs.rows, glyphs.first_row);
            }
            entry.texture->write_coverage(GlyphAtlas::page_size, glyphs.first_row, glyphs.coverage);
            entry.version = version;
            entry.rows = glyphs.rows;
            atlas.release_uploaded(page);
        }
    }
}

void redraw_exposed(ResMut<sdl::SdlContext> sdl, ResMut<Redraw> redraw) {
    if (sdl->take_exposed()) redraw->requested = true;
}

void render_frame(Res<DrawList> list, Query<const Window, With<PrimaryWindow>> windows, Res<GpuImages> images,
                  Res<GlyphTextures> glyphs, Res<ImageUploads> uploads, Res<GlShaders> shaders, Res<GlMeshes> meshes,
                  ResMut<QuadPipeline> quads, ResMut<Redraw> redraw, ResMut<FrameCapture> capture,
                  ResMut<FrameTarget> target, ResMut<sdl::SdlContext> sdl) {
    const Window& window = windows.single();
    // A minimised window has nothing to draw on; drawing resumes, whole, once it has pixels again.
    if (window.is_empty()) {
        target->current = false;
        return;
    }
    const glm::uvec2 size{window.physical_width, window.physical_height};
    const bool in_back_buffer = sdl->keeps_back_buffer();
    // Once the first frame is on the screen, the quad program and any offscreen copy are made
    // (and the copy once copied) while the first assets are still loading, rather than in the
    // frame that shows the first picture: each first use costs the driver a shader compile.
    if (!quads->program.name() && !target->redrawn.empty()) {
        *quads = make_quad_pipeline();
        fit_target(*target, size, in_back_buffer);
        present_target(*target);
    }
    if (!redraw->due && !capture->requested) return;
    const PixelRect whole{{0, 0}, glm::ivec2(size)};
    if (shows_only_the_clear_colour(*list)) {
        clear_window(list->clear_color, size);
        target->redrawn = {whole};
        target->current = false;
    } else {
        fit_target(*target, size, in_back_buffer);
        // Over the last frame only what changed is drawn again; anything else is drawn whole.
        std::optional<std::vector<PixelRect>> damaged;
        if (target->current && !redraw->whole) damaged = damage(redraw->previous, *list);
        target->redrawn = damaged.value_or(std::vector{whole});
        if (!target->redrawn.empty())
            draw_into(*target, *list, *images, *glyphs, uploads->palettes.texture(), *shaders, *meshes, *quads);
        target->current = true;
        present_target(*target);
    }

    if (in_back_buffer) sdl->set_changed(sdl_rects(target->redrawn, size));
    redraw->drawn = true;
    if (capture->requested) {
        capture->frame = read_back(window.physical_width, window.physical_height);
        capture->requested = false;
    }
}

}  // namespace fw::gl
