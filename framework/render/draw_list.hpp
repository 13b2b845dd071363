#pragma once

#include <array>
#include <cstddef>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include "framework/assets/handle.hpp"
#include "framework/assets/image.hpp"
#include "framework/assets/shader.hpp"
#include "framework/render/color.hpp"
#include "framework/render/glyph_atlas.hpp"
#include "framework/render/mesh.hpp"
#include "framework/render/render_device.hpp"

namespace fw {

// A page of a glyph atlas.
struct AtlasPage {
    AtlasKey atlas{};
    std::size_t page = 0;

    friend bool operator==(const AtlasPage&, const AtlasPage&) = default;
};

// The picture a quad shows: a loaded image or a page of glyphs.
using QuadTexture = std::variant<AssetId<Image>, AtlasPage>;

// A textured, tinted quad. Corners go top-left, top-right, bottom-right, bottom-left; the
// texture coordinates run from `uv_min` at the top-left corner to `uv_max` at the bottom-right.
struct Quad {
    std::array<glm::vec3, 4> corners{};
    glm::vec2 uv_min{0.0f};
    glm::vec2 uv_max{1.0f};
    Color color = white;
    QuadTexture texture{};
};

// A mesh drawn with a material's shader and bind group.
struct MeshDraw {
    AssetId<Mesh> mesh{};
    AssetId<Shader> shader{};
    std::shared_ptr<const BindGroup> bind_group{};
    glm::mat4 model{1.0f};
};

// Whether an item is a picture (sprites and meshes) or text: at equal depth text is drawn last.
enum class DrawLayer { Picture, Text };

// One thing the world shows, at its depth.
struct DrawItem {
    float depth = 0.0f;
    DrawLayer layer = DrawLayer::Picture;
    std::variant<Quad, MeshDraw> shape{};
};

// Resource: what the frame shows, filled anew each frame by the `Render` systems and drawn by
// the backend: the world's items seen through the camera, then the screen's quads over them.
struct DrawList {
    std::optional<glm::mat4> view_projection{};  // none without a camera: the world is not drawn
    std::vector<DrawItem> world{};
    std::vector<Quad> screen{};  // corners in logical pixels from the window's top-left, y down
    glm::vec2 logical_size{0.0f};

    // The world's items in drawing order: by depth, at equal depth pictures before text,
    // and otherwise in the order they were queued.
    void sort();
};

}  // namespace fw
