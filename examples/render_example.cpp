/*
 * Builds the drawn half of the example: a camera, a sprite from a picture made in code, two text
 * entities and a ribbon drawn with its own 2D material. The ribbon's material holds a texture
 * handle, a list of points and a width; `ribbon_bind_group` uploads the points as a storage buffer
 * and the width as a uniform beside the texture's view and sampler, while `ribbon_strip` supplies
 * only texture coordinates. `spawn_scene` runs once in `Startup`, and `sway_ribbon` rewrites the
 * material's points in every `Update` from elapsed time, or from time zero when `RibbonMotion`
 * says the ribbon keeps still.
 */
#include "examples/render_example.hpp"

#include <cmath>
#include <cstring>
#include <optional>
#include <span>

#include "framework/assets/asset_server.hpp"
#include "framework/assets/assets.hpp"
#include "framework/assets/font.hpp"
#include "framework/core/time.hpp"
#include "framework/ecs/commands.hpp"
#include "framework/ecs/query.hpp"
#include "framework/ecs/system_param.hpp"
#include "framework/render/camera.hpp"
#include "framework/render/material.hpp"
#include "framework/render/mesh.hpp"
#include "framework/render/sprite.hpp"
#include "framework/render/text.hpp"

namespace example {

namespace {

// Used both for the strip mesh and for `sway`'s point list, so the two stay matched: 64 points
// give 128 strip vertices.
constexpr std::size_t ribbon_points = 64;

// Component marker: the ribbon entity, whose points sway each frame.
struct Ribbon {};

// A bauble of 24 x 24 texels: a red disc with a highlight and a gold cap.
fw::Image ornament() {
    constexpr std::uint32_t size = 24;
    // Texels start at zero, so everything outside the cap and the disc is fully transparent.
    fw::Image image{size, size, std::vector<std::uint8_t>(size * size * 4, 0)};
    for (std::uint32_t y = 0; y < size; ++y) {
        for (std::uint32_t x = 0; x < size; ++x) {
            // The disc is centred at (11.5, 13.5), below the picture's middle, which leaves rows 0
            // to 2 for the cap.
            const float dx = static_cast<float>(x) - 11.5f, dy = static_cast<float>(y) - 13.5f;
            std::uint8_t* texel = &image.pixels[(y * size + x) * 4];
            const auto paint = [texel](std::uint8_t r, std::uint8_t g, std::uint8_t b) {
                texel[0] = r, texel[1] = g, texel[2] = b, texel[3] = 255;
            };
            // The cap is painted before the disc test, so its texels survive the `continue` below;
            // at y = 2, dy = -11.5 and dy² = 132.25, so they lie outside the disc.
            if (y < 3 && x >= 9 && x < 15) paint(230, 180, 40);
            // Radius 10: texel (11, 13) has dx = dy = -0.5, distance² 0.5, and is painted red.
            if (dx * dx + dy * dy > 100.0f) continue;
            paint(200, 30, 40);
            // A spot centred at (7.5, 9.5) with squared radius 5 repaints the red, because the
            // later `paint` wins.
            if ((dx + 4.0f) * (dx + 4.0f) + (dy + 4.0f) * (dy + 4.0f) < 5.0f) paint(255, 220, 220);
        }
    }
    return image;
}

// Eight texels along the ribbon: warm and cool lights in turn on a dark wire.
fw::Image lights() {
    fw::Image image{8, 2, std::vector<std::uint8_t>(8 * 2 * 4)};
    const std::uint8_t colours[8][3] = {{255, 210, 80}, {30, 30, 30}, {90, 200, 255},  {30, 30, 30},
                                        {255, 90, 90},  {30, 30, 30}, {120, 255, 140}, {30, 30, 30}};
    for (std::uint32_t y = 0; y < 2; ++y) {
        for (std::uint32_t x = 0; x < 8; ++x) {
            // Copies just the RGB triple of column x; both rows get the same colour, so the
            // picture varies only along u, and the odd columns are the dark wire.
            std::memcpy(&image.pixels[(y * 8 + x) * 4], colours[x], 3);
            image.pixels[(y * 8 + x) * 4 + 3] = 255;
        }
    }
    return image;
}

// Point i sits at t = i / 63, x running from -400 to 400. The sag and the wave are both scaled by
// sin(πt), so the ends stay at `ribbon_y`. At t = 0.5 and 0 seconds: sag 60, wave 12·sin(3) ≈
// 1.69, y ≈ -120 - 60 + 1.69 = -178.3.
std::vector<glm::vec2> sway(double seconds) {
    std::vector<glm::vec2> points(ribbon_points);
    for (std::size_t i = 0; i < ribbon_points; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(ribbon_points - 1);
        const float sag = 60.0f * std::sin(t * 3.14159265f);
        const float wave = 12.0f * static_cast<float>(std::sin(seconds * 2.0 + t * 6.0));
        points[i] = {-400.0f + 800.0f * t, ribbon_y - sag + wave * std::sin(t * 3.14159265f)};
    }
    return points;
}

// Binding numbers match the order in `ribbon_bind_group`: 0 points, 1 width, 2 texture view, 3
// sampler, each visible to both stages.
fw::BindGroupLayout ribbon_layout(fw::RenderDevice& device) {
    const fw::ShaderStages both{.vertex = true, .fragment = true};
    return device.create_bind_group_layout("RibbonMat", {{0, fw::BindingKind::ReadOnlyStorageBuffer, 8, both},
                                                         {1, fw::BindingKind::UniformBuffer, 4, both},
                                                         {2, fw::BindingKind::Texture, 0, both},
                                                         {3, fw::BindingKind::Sampler, 0, both}});
}

std::optional<fw::BindGroup> ribbon_bind_group(const RibbonMat& ribbon, const fw::BindGroupLayout& layout,
                                               fw::RenderDevice& device, const fw::GpuImages& images) {
    const fw::GpuImage* picture = images.get(ribbon.texture.id());
    // The lights picture may not have a GPU copy yet, and then no bind group can be made.
    if (!picture) return std::nullopt;
    // Each call creates fresh buffers from the material's current points and width.
    const fw::Buffer points =
        device.create_buffer(std::as_bytes(std::span(ribbon.points)), {.storage = true, .copy_dst = true});
    const fw::Buffer width =
        device.create_buffer(std::as_bytes(std::span(&ribbon.width, 1)), {.uniform = true, .copy_dst = true});
    return device.create_bind_group("RibbonMat", layout,
                                    {{0, points}, {1, width}, {2, picture->texture_view}, {3, picture->sampler}});
}

void spawn_scene(fw::Commands commands, fw::Res<fw::AssetServer> server, fw::ResMut<fw::Assets<fw::Image>> images,
                 fw::ResMut<fw::Assets<fw::Mesh>> meshes, fw::ResMut<fw::Assets<RibbonMat>> ribbons) {
    commands.spawn(fw::Camera2d{}, fw::Transform{});

    fw::Transform bauble = fw::Transform::from_xyz(ornament_position.x, ornament_position.y, 1.0f);
    bauble.scale = glm::vec3(ornament_scale);
    commands.spawn(fw::Sprite{.image = images->add(ornament())}, bauble);

    // One font handle serves all three text sections; `load` returns at once and the font arrives
    // in a later frame.
    const fw::Handle<fw::Font> font = server->load<fw::Font>("GeistMono-Regular.otf");
    commands.spawn(fw::Text{.sections = {{"Tinsel ", font, 56.0f, {0.9f, 0.2f, 0.2f, 1.0f}},
                                         {"& Solder", font, 56.0f, {0.3f, 0.85f, 0.4f, 1.0f}}}},
                   fw::Transform::from_xyz(80.0f, title_y, 2.0f));
    // Placed by `ScreenPosition` rather than `Transform`: 10 units in from the right and bottom
    // edges.
    commands.spawn(fw::Text{.sections = {{"Escape quits", font, 20.0f, fw::white}}},
                   fw::ScreenPosition{.right = 10.0f, .bottom = 10.0f});

    // The material starts with `sway(0.0)`, the same shape a still ribbon keeps. Its lights
    // picture is added to the store directly rather than loaded from a file.
    commands.spawn(fw::Mesh2d{meshes->add(ribbon_strip(ribbon_points))},
                   fw::MeshMaterial2d<RibbonMat>{ribbons->add({images->add(lights()), sway(0.0), 12.0f})},
                   fw::Transform::from_xyz(0.0f, 0.0f, 0.5f), Ribbon{});
}

// Resource: whether the ribbon sways or keeps its first shape.
struct RibbonMotion {
    // Replaced by the value that `add_render_example` inserts.
    bool sways = true;
};

// A still ribbon is still given its points every frame, as a game rewrites what it shows.
void sway_ribbon(fw::Query<const fw::MeshMaterial2d<RibbonMat>, fw::With<Ribbon>> ribbons,
                 fw::ResMut<fw::Assets<RibbonMat>> materials, fw::Res<fw::Time> time, fw::Res<RibbonMotion> motion) {
    // With `sways` false the seconds are 0, so every frame rewrites the shape the ribbon was
    // spawned with.
    const double seconds = motion->sways ? time->elapsed_seconds() : 0.0;
    for (const auto& ribbon : ribbons) {
        // A handle with no material in the store is skipped; otherwise the whole point vector is
        // replaced.
        if (RibbonMat* material = materials->get_mut(ribbon.material)) material->points = sway(seconds);
    }
}

}  // namespace

fw::Material2d<RibbonMat> ribbon_material() { return {ribbon_shader, ribbon_layout, ribbon_bind_group}; }

// Positions and normals are left at zero, since the shader places the vertices.
fw::Mesh ribbon_strip(const std::size_t points) {
    fw::Mesh strip{.topology = fw::PrimitiveTopology::TriangleStrip,
                   .positions = std::vector<glm::vec3>(points * 2),
                   .normals = std::vector<glm::vec3>(points * 2),
                   .uvs = {}};
    for (std::size_t i = 0; i < points * 2; ++i) {
        // The two vertices of point i/2 share u = (i/2)/points, and v alternates 0, 1 across the
        // strip. With 64 points, vertices 126 and 127 get u = 63/64 ≈ 0.984, never 1.
        strip.uvs.push_back({static_cast<float>(i / 2) / static_cast<float>(points), static_cast<float>(i % 2)});
    }
    return strip;
}

// The material plugin and the `RibbonMotion` resource are in place before the systems that use
// them are added.
void add_render_example(fw::App& app, const bool ribbon_sways) {
    app.add_plugins(fw::Material2dPlugin<RibbonMat>(ribbon_material()));
    app.insert_resource(RibbonMotion{ribbon_sways});
    app.add_systems(fw::Startup, spawn_scene);
    app.add_systems(fw::Update, sway_ribbon);
}

}  // namespace example
