#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "framework/app/app.hpp"
#include "framework/app/plugin.hpp"
#include "framework/assets/asset_plugin.hpp"
#include "framework/assets/asset_server.hpp"
#include "framework/assets/assets.hpp"
#include "framework/assets/shader.hpp"
#include "framework/core/transform.hpp"
#include "framework/core/visibility.hpp"
#include "framework/ecs/fail.hpp"
#include "framework/ecs/query.hpp"
#include "framework/ecs/system_param.hpp"
#include "framework/ecs/type_info.hpp"
#include "framework/render/draw_list.hpp"
#include "framework/render/gpu_images.hpp"
#include "framework/render/mesh.hpp"
#include "framework/render/queue.hpp"
#include "framework/render/render_device.hpp"

namespace fw {

// What a material type `M` supplies to be drawn on meshes. The shader file holds GLSL 4.30
// for both stages: it is compiled once with `VERTEX` and once with `FRAGMENT` defined. It
// gets the camera as `layout(location = 0) uniform mat4 view_projection`, the entity's
// placement as `layout(location = 1) uniform mat4 model`, and the mesh's position, normal
// and texture coordinate at attribute locations 0, 1 and 2. GLSL has no separate samplers:
// a texture at binding b is a `sampler2D` at binding b, sampled with the group's sampler.
template <class M>
struct Material2d {
    std::string shader_path{};
    // Makes the layout of the material's bindings, once.
    BindGroupLayout (*layout)(RenderDevice& device) = nullptr;
    // Makes the bind group of one material value, or none while it cannot be made yet (a
    // picture still loading): it is asked again on the next frame.
    std::optional<BindGroup> (*bind_group)(const M& material, const BindGroupLayout& layout, RenderDevice& device,
                                           const GpuImages& images) = nullptr;
    // Optional: the rectangle, in the mesh's own units, that everything drawn with a material
    // value lies within. Without it a change to such a mesh has the whole frame drawn again.
    Bounds2d (*bounds)(const M& material) = nullptr;
};

// Component: the material that an entity's `Mesh2d` is drawn with.
template <class M>
struct MeshMaterial2d {
    Handle<M> material{};
};

// Resource: how materials of type `M` are drawn: their layout and their shader.
template <class M>
struct Material2dPipeline {
    Material2d<M> material{};
    BindGroupLayout layout{};
    Handle<Shader> vertex_shader{};
    Handle<Shader> fragment_shader{};
};

// Resource: the bind group of every material of type `M` as of its last change; none for a
// material that was not ready.
template <class M>
struct PreparedMaterials {
    struct Entry {
        std::uint64_t version = 0;
        std::shared_ptr<const BindGroup> bind_group{};
        std::optional<Bounds2d> bounds{};  // of the material as prepared
    };
    std::unordered_map<std::uint64_t, Entry> entries{};

    // The bind group of `material`, or nullptr.
    const BindGroup* get(AssetId<M> material) const {
        const auto found = entries.find(material.value);
        return found == entries.end() ? nullptr : found->second.bind_group.get();
    }
};

// Prepares the materials that are new, changed since they were prepared, or not ready last
// time, and forgets those that are gone. A material written with what it held already gets
// the same resources from the device, and keeps its bind group: nothing changed to draw.
template <class M>
void prepare_materials(Res<Assets<M>> materials, ResMut<RenderDevice> device, Res<GpuImages> images,
                       Res<Material2dPipeline<M>> pipeline, ResMut<PreparedMaterials<M>> prepared) {
    std::erase_if(prepared->entries, [&](const auto& entry) { return !materials->contains(AssetId<M>{entry.first}); });
    materials->for_each([&](const AssetId<M> id, const M& material) {
        const std::uint64_t version = materials->version(id);
        auto& entry = prepared->entries[id.value];
        if (entry.bind_group && entry.version == version) return;
        entry.version = version;
        entry.bounds.reset();
        if (pipeline->material.bounds) entry.bounds = pipeline->material.bounds(material);
        std::optional<BindGroup> group = pipeline->material.bind_group(material, pipeline->layout, *device, *images);
        if (!group) {
            entry.bind_group = nullptr;
            return;
        }
        if (!entry.bind_group || *entry.bind_group != *group) {
            entry.bind_group = std::make_shared<const BindGroup>(std::move(*group));
        }
    });
}

// Queues every shown mesh whose material of type `M` is prepared.
template <class M>
void queue_material_meshes(
    Query<const Mesh2d, const MeshMaterial2d<M>, const GlobalTransform, const ComputedVisibility> meshes,
    Res<PreparedMaterials<M>> prepared, Res<Material2dPipeline<M>> pipeline, ResMut<DrawList> list) {
    for (auto [mesh, material, placement, visibility] : meshes) {
        if (!visibility.visible) continue;
        const auto entry = prepared->entries.find(material.material.id().value);
        if (entry == prepared->entries.end() || !entry->second.bind_group) continue;
        list->push(placement.translation().z, DrawLayer::Picture,
                   MeshDraw{mesh.mesh.id(), pipeline->vertex_shader.id(), entry->second.bind_group, placement.matrix,
                            entry->second.bounds});
    }
}

// Draws meshes with materials of type `M`: adds their store and, where a renderer runs,
// their layout, shader and the systems that prepare and queue them. Add it after the
// renderer's plugin.
template <class M>
class Material2dPlugin : public Plugin {
public:
    // Materials as `material` describes them.
    explicit Material2dPlugin(Material2d<M> material) : material_(std::move(material)) {}

    // Stops the program if the material lacks its layout or bind group function.
    void build(App& app) override {
        if (!material_.layout || !material_.bind_group) {
            fail("the material `" + type_name<M>() + "` needs both its layout and its bind_group function");
        }
        add_asset<M>(app);
        RenderDevice* device = app.world().resource<RenderDevice>();
        if (!device) return;  // nothing is drawn without a renderer
        const AssetServer* server = app.world().resource<AssetServer>();
        if (!server) fail("Material2dPlugin needs the AssetPlugin");
        // Both stages come from the one file: the same path names the same shader.
        app.insert_resource(Material2dPipeline<M>{material_, material_.layout(*device),
                                                  server->load<Shader>(material_.shader_path),
                                                  server->load<Shader>(material_.shader_path)});
        app.insert_resource(PreparedMaterials<M>{});
        app.add_systems(Render, system(prepare_materials<M>).before(queue_material_meshes<M>),
                        system(queue_material_meshes<M>).after(begin_draw_list).before(sort_draw_list));
    }

private:
    Material2d<M> material_;
};

}  // namespace fw
