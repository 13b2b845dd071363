#pragma once

#include <glm/vec2.hpp>
#include <vector>

#include "framework/app/app.hpp"
#include "framework/assets/handle.hpp"
#include "framework/assets/image.hpp"
#include "framework/render/material.hpp"
#include "framework/render/mesh.hpp"

namespace example {

// A material for a ribbon through `points`, `width` across, showing `texture` along it.
struct RibbonMat {
    fw::Handle<fw::Image> texture{};
    std::vector<glm::vec2> points{};
    float width = 12.0f;
};

// The shader the ribbon is drawn with.
inline constexpr const char* ribbon_shader = "shaders/ribbon.glsl";

// How ribbons are drawn: their shader, their four bindings (the points, the width, the
// picture and its sampler) and the bind group of one ribbon.
fw::Material2d<RibbonMat> ribbon_material();

// A triangle strip of two vertices per point for a ribbon of `points` points; the shader
// places the vertices, the strip gives them their texture coordinates.
fw::Mesh ribbon_strip(std::size_t points);

// Where the example puts things, in world units.
inline constexpr glm::vec2 ornament_position{-360.0f, 120.0f};
inline constexpr float ornament_scale = 4.0f;
inline constexpr float title_y = 160.0f;
inline constexpr float ribbon_y = -120.0f;

// Adds the example's picture, text and ribbon: a camera, an ornament sprite drawn from a
// picture made in code, a title in two colours, a help line in the screen's corner and a
// ribbon drawn with its own material, swaying unless `ribbon_sways` is false. Add it after
// the renderer.
void add_render_example(fw::App& app, bool ribbon_sways = true);

}  // namespace example
