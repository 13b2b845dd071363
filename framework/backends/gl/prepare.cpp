/*
 * Brings pictures, shader programs and meshes from their asset stores to the GPU. A shared `sync`
 * compares each asset's store version with the one noted in a map for its kind. It hands new or
 * changed assets to a callback and drops the entries of assets that are gone. `sync` writes
 * nothing back, so each callback notes the new version or entry itself, which means an asset is
 * uploaded once per version. After an upload, the CPU copies of pixels or vertices are emptied in
 * place.
 */
#include "framework/backends/gl/prepare.hpp"

#include <memory>
#include <string>
#include <utility>

#include "framework/assets/opaque_rect.hpp"
#include "framework/backends/gl/occlusion.hpp"
#include "framework/backends/gl/picture_margins.hpp"
#include "framework/backends/gl/shader_program.hpp"

namespace fw::gl {

namespace {

// Lets `sync` read a noted version both from maps that hold it bare, as `ImageUploads::versions`
// does, and from entries that carry it in a `version` field.
std::uint64_t version_of(std::uint64_t version) { return version; }
template <class Entry>
std::uint64_t version_of(const Entry& entry) {
    return entry.version;
}

// Calls `fresh(id, value)` for each asset whose version differs from the one in `versions`
// (noting the new one), and `gone(id)` for each noted asset that the store no longer holds.
template <class T, class Versions, class Fresh, class Gone>
void sync(const Assets<T>& store, Versions& versions, Fresh&& fresh, Gone&& gone) {
    // Gone assets are handled first, and `gone` runs before their noted entry is erased.
    std::erase_if(versions, [&](const auto& entry) {
        if (store.contains(AssetId<T>{entry.first})) return false;
        gone(AssetId<T>{entry.first});
        return true;
    });
    store.for_each([&](const AssetId<T> id, const T& value) {
        const std::uint64_t version = store.version(id);
        const auto known = versions.find(id.value);
        // An asset noted at the same version is already on the GPU. One never noted, or noted at
        // another version, goes to `fresh`.
        if (known != versions.end() && version_of(known->second) == version) return;
        fresh(id, value, version);
    });
}

}  // namespace

void prepare_images(ResMut<Assets<Image>> images, ResMut<GpuImages> gpu_images, ResMut<ImageUploads> uploads,
                    ResMut<Redraw> redraw) {
    sync(
        *images, uploads->versions,
        [&](AssetId<Image> id, const Image& image, std::uint64_t version) {
            // The version is noted before the upload, so a picture the upload refuses is not tried
            // again until its version changes.
            uploads->versions[id.value] = version;
            redraw->requested = true;
            const auto texture = std::make_shared<GlTexture>();
            const TexelRect held = kept_texels(image);
            // Indices are drawn texel by texel, so only pictures drawn unfiltered go up as them.
            PaletteTable* const palettes = uploads->filter == ImageFilter::Nearest ? &uploads->palettes : nullptr;
            if (!texture->upload(image, held, palettes)) {
                // Removes whatever an earlier version left, so a refused picture has nothing drawn
                // for it.
                gpu_images->erase(id);
                return;
            }
            Image& uploaded = *images->get_mut_untracked(id);
            // Known unless the picture was changed since it was decoded, or made in code.
            if (!uploaded.opaque) uploaded.opaque = largest_opaque_rect(uploaded);
            gpu_images->set(id, GpuImage{texture, uploads->sampler, glm::uvec2(image.width, image.height), held,
                                         opaque_reach(*uploaded.opaque, uploads->filter)});
            // The GPU holds them now; the size stays for whoever measures the picture.
            uploaded.pixels = std::vector<std::uint8_t>();
            // Assigning a new empty vector, unlike `clear`, gives the old storage back.
            uploaded.indices = std::vector<std::uint8_t>();
            uploaded.palette = std::vector<Rgba8>();
        },
        [&](AssetId<Image> id) { gpu_images->erase(id); });
}

void prepare_shaders(Res<Assets<Shader>> shaders, Res<AssetServer> server, ResMut<GlShaders> programs,
                     ResMut<Redraw> redraw, Query<const Mesh2d> meshes, Local<bool> ran_before) {
    // `exchange` marks the system as run and yields the old flag, so only the first call can
    // return here, and only when no `Mesh2d` exists. Since nothing was noted, `sync` finds those
    // shaders next time.
    if (!std::exchange(*ran_before, true) && meshes.is_empty()) return;
    sync(
        *shaders, programs->entries,
        [&](AssetId<Shader> id, const Shader& shader, std::uint64_t version) {
            std::string name = server->path(id);
            // A shader without a path is named by its id instead, for example "#7".
            if (name.empty()) name = "#" + std::to_string(id.value);
            // A failed build still notes the version, with no program. It is not retried every
            // frame, and `program()` gives 0 until the shader changes.
            programs->entries[id.value] = GlShaders::Entry{version, build_program(shader.source, name)};
            redraw->requested = true;
        },
        [](AssetId<Shader>) {});
}

void prepare_meshes(ResMut<Assets<Mesh>> meshes, ResMut<GlMeshes> gl_meshes, ResMut<Redraw> redraw) {
    sync(
        *meshes, gl_meshes->entries,
        [&](AssetId<Mesh> id, const Mesh& mesh, std::uint64_t version) {
            redraw->requested = true;
            // Interleaved: position, normal, texture coordinate; missing values are zero.
            std::vector<float> data;
            // Eight floats per vertex: 3 for position, 3 for normal and 2 for texture coordinate.
            data.reserve(mesh.positions.size() * 8);
            for (std::size_t i = 0; i < mesh.positions.size(); ++i) {
                const glm::vec3 normal = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0.0f);
                const glm::vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : glm::vec2(0.0f);
                data.insert(data.end(), {mesh.positions[i].x, mesh.positions[i].y, mesh.positions[i].z, normal.x,
                                         normal.y, normal.z, uv.x, uv.y});
            }
            GlMeshes::Entry entry{
                version, GlObject::make(GlKind::VertexArray), GlObject::make(GlKind::Buffer),
                static_cast<GLsizei>(mesh.positions.size()),
                mesh.topology == PrimitiveTopology::TriangleStrip ? GLenum(GL_TRIANGLE_STRIP) : GLenum(GL_TRIANGLES)};
            glBindVertexArray(entry.vertex_array.name());
            glBindBuffer(GL_ARRAY_BUFFER, entry.vertices.name());
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                         GL_STATIC_DRAW);
            // 32 bytes from one vertex to the next. The loop below sets attribute offsets of 0, 12
            // and 24 bytes.
            constexpr GLsizei stride = 8 * sizeof(float);
            const GLint sizes[] = {3, 3, 2};
            std::size_t offset = 0;
            for (GLuint location = 0; location < 3; ++location) {
                glEnableVertexAttribArray(location);
                glVertexAttribPointer(location, sizes[location], GL_FLOAT, GL_FALSE, stride,
                                      reinterpret_cast<const void*>(offset * sizeof(float)));
                offset += static_cast<std::size_t>(sizes[location]);
            }
            // Unbound so that later attribute calls cannot change this mesh's vertex array.
            glBindVertexArray(0);
            // Replaces the entry of any older version of the mesh.
            gl_meshes->entries[id.value] = std::move(entry);
            // Nothing reads the vertices back: the GPU's copy is the one kept.
            Mesh& held = *meshes->get_mut_untracked(id);
            held.positions = std::vector<glm::vec3>();
            held.normals = std::vector<glm::vec3>();
            held.uvs = std::vector<glm::vec2>();
        },
        [](AssetId<Mesh>) {});
}

}  // namespace fw::gl
