#pragma once

#include <optional>

#include "framework/render/gpu_images.hpp"
#include "framework/render/material.hpp"
#include "framework/render/render_device.hpp"
#include "src/interactable/cable.hpp"

namespace interactable::cable {

// The bindings of a cable's shader: its points (0), its width (1), its picture (2) and the
// picture's sampler (3).
fw::BindGroupLayout cable_material_layout(fw::RenderDevice& device);

// The GPU form of one cable material, in new buffers; none while its picture is still loading.
std::optional<fw::BindGroup> cable_material_bind_group(const CableMat& material, const fw::BindGroupLayout& layout,
                                                       fw::RenderDevice& device, const fw::GpuImages& images);

// All that a cable material draws, in its mesh's units: around its points by half its width
// every way, as the shader puts a strip's sides; around the one zero point when it has none.
fw::Bounds2d cable_material_bounds(const CableMat& material);

// How cables are drawn: "shaders/cable.glsl" with the layout, bind group and bounds above.
fw::Material2d<CableMat> cable_material();

}  // namespace interactable::cable
