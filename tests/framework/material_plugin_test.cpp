#include <gtest/gtest.h>

#include <optional>

#include "framework/app/app.hpp"
#include "framework/render/material.hpp"

namespace fw::material_test {

struct Glow {};

BindGroupLayout glow_layout(RenderDevice& device) { return device.create_bind_group_layout("glow", {}); }

std::optional<BindGroup> glow_bind_group(const Glow&, const BindGroupLayout& layout, RenderDevice& device,
                                         const GpuImages&) {
    return device.create_bind_group("glow", layout, {});
}

// A material that lacks one of its functions stops the start, naming the material, before any
// renderer could call the missing function.
TEST(Material2dPluginDeathTest, NeedsTheLayoutAndBindGroupFunctions) {
    const Material2d<Glow> cases[] = {
        {"shaders/glow.glsl", nullptr, glow_bind_group},
        {"shaders/glow.glsl", glow_layout, nullptr},
    };
    for (const Material2d<Glow>& material : cases) {
        App app;
        EXPECT_DEATH(app.add_plugins(Material2dPlugin<Glow>(material)),
                     "the material `fw::material_test::Glow` needs both its layout and its bind_group function");
    }
}

}  // namespace fw::material_test
