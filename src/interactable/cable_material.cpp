/*
 * Builds the GPU material that draws cables as strips. `cable_material` bundles the shader path
 * with three functions: `cable_material_layout` declares four bindings,
 * `cable_material_bind_group` fills them with new buffers for one `CableMat`, and
 * `cable_material_bounds` measures what it covers. The points go into a storage buffer as pairs of
 * little-endian floats, and the width goes into a 4-byte uniform. The bind group needs a layout
 * made by `cable_material_layout`, because both use the same binding numbers.
 */
#include "src/interactable/cable_material.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <glm/common.hpp>
#include <vector>

namespace interactable::cable {

namespace {

// Writes `value` as a little-endian 32-bit float at `offset`.
void put_float(std::vector<std::byte>& bytes, const std::size_t offset, const float value) {
    // `bit_cast` keeps the float's exact bits. Shifting by 8·i emits the lowest byte first, so the
    // order is little-endian whatever the host uses: 1.0f, which is 0x3F800000, becomes 00 00 80
    // 3F.
    const auto bits = std::bit_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::byte>(bits >> (8 * i));
}

// x and y of every point, 8 bytes each; no points still make one zero point, so that the
// buffer is never below the layout's minimum.
std::vector<std::byte> point_bytes(const std::vector<glm::vec2>& points) {
    std::vector<std::byte> bytes(std::max<std::size_t>(points.size(), 1) * 8);
    for (std::size_t i = 0; i < points.size(); ++i) {
        put_float(bytes, 8 * i, points[i].x);
        put_float(bytes, 8 * i + 4, points[i].y);
    }
    return bytes;
}

}  // namespace

fw::BindGroupLayout cable_material_layout(fw::RenderDevice& device) {
    const fw::ShaderStages drawing{.vertex = true, .fragment = true};
    // The minimum sizes 8 and 4 are one point (two floats) and one float width. Only the width
    // uniform is also visible to compute.
    return device.create_bind_group_layout(
        "CableMat", {{0, fw::BindingKind::ReadOnlyStorageBuffer, 8, drawing},
                     {1, fw::BindingKind::UniformBuffer, 4, {.vertex = true, .fragment = true, .compute = true}},
                     {2, fw::BindingKind::Texture, 0, drawing},
                     {3, fw::BindingKind::Sampler, 0, drawing}});
}

std::optional<fw::BindGroup> cable_material_bind_group(const CableMat& material, const fw::BindGroupLayout& layout,
                                                       fw::RenderDevice& device, const fw::GpuImages& images) {
    const fw::Buffer points = device.create_buffer(point_bytes(material.points), {.storage = true, .copy_dst = true});
    const fw::GpuImage* picture = images.get(material.texture.id());
    // No bind group is returned while `images` holds no entry for the texture's id.
    if (!picture) return std::nullopt;
    std::vector<std::byte> width(4);
    put_float(width, 0, material.width);
    const fw::Buffer uniform = device.create_buffer(width, {.uniform = true, .copy_dst = true});
    return device.create_bind_group("CableMat", layout,
                                    {{0, points}, {2, picture->texture_view}, {3, picture->sampler}, {1, uniform}});
}

fw::Bounds2d cable_material_bounds(const CableMat& material) {
    // Starting from +∞ and −∞ lets the first point set both corners.
    fw::Bounds2d bounds{glm::vec2(INFINITY), glm::vec2(-INFINITY)};
    for (const glm::vec2 point : material.points) {
        bounds.min = glm::min(bounds.min, point);
        bounds.max = glm::max(bounds.max, point);
    }
    // With no points, the inverted infinite box is replaced by default bounds so that the
    // infinities never reach the result.
    if (material.points.empty()) bounds = {};
    // `abs` lets a negative width still widen the box. For width 4 and points (0,0) and (10,5),
    // the result is (−2,−2) to (12,7).
    const glm::vec2 side(std::abs(material.width) * 0.5f);
    return {bounds.min - side, bounds.max + side};
}

fw::Material2d<CableMat> cable_material() {
    return fw::Material2d<CableMat>{"shaders/cable.glsl", cable_material_layout, cable_material_bind_group,
                                    cable_material_bounds};
}

}  // namespace interactable::cable
