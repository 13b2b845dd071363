#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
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
#include "framework/render/text_layout.hpp"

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

    friend bool operator==(const Quad&, const Quad&) = default;
};

// A rectangle in a mesh's own units, before its placement: from `min` to `max`.
struct Bounds2d {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    friend bool operator==(const Bounds2d&, const Bounds2d&) = default;
};

// A mesh drawn with a material's shader and bind group.
struct MeshDraw {
    AssetId<Mesh> mesh{};
    AssetId<Shader> shader{};
    std::shared_ptr<const BindGroup> bind_group{};
    glm::mat4 model{1.0f};
    std::optional<Bounds2d> bounds{};  // all that it draws lies within; none when its material cannot say

    friend bool operator==(const MeshDraw&, const MeshDraw&) = default;
};

// A block of text laid out, with the colour of each of its sections. A text keeps its run
// until it changes, so an unchanged text shows the very same run frame after frame.
struct GlyphRun {
    TextLayout layout{};
    std::vector<Color> colors{};
};

// A text block as one item: its glyph run, placed in the world or on the screen.
struct TextDraw {
    std::shared_ptr<const GlyphRun> run{};
    // In the world: the entity's placement, the block centred on it, and the shift that puts
    // its top-left corner on a whole physical pixel. On the screen: a translation to the
    // block's top-left corner in logical pixels, y down.
    glm::mat4 placement{1.0f};
    glm::vec3 shift{0.0f};
    bool on_screen = false;

    // The quad of each glyph, in order.
    template <class F>
    void for_each_quad(F&& quad) const;

    friend bool operator==(const TextDraw&, const TextDraw&) = default;
};

// Whether an item is a picture (sprites and meshes) or text: at equal depth text is drawn last.
enum class DrawLayer : std::uint8_t { Picture, Text };

// One thing the world shows; its depth and layer are in its key.
using DrawItem = std::variant<Quad, MeshDraw, TextDraw>;

// Where an item comes in the drawing order, as one number: its depth, then its layer, then
// its place in the queue. Sorting these leaves the items where they are.
struct DrawKey {
    std::uint64_t value = 0;

    // The key of the item queued at `index` (below 2^31).
    static DrawKey of(float depth, DrawLayer layer, std::uint32_t index);
    // The item's place among the world's items.
    std::uint32_t index() const { return static_cast<std::uint32_t>(value & 0x7fff'ffffu); }

    friend auto operator<=>(const DrawKey&, const DrawKey&) = default;
};

// Resource: what the frame shows, filled anew each frame by the `Render` systems and drawn by
// the backend: the clear colour, the world's items seen through the camera, then the screen's
// texts over them.
struct DrawList {
    std::optional<glm::mat4> view_projection{};  // none without a camera: the world is not drawn
    std::vector<DrawItem> world{};               // in the order they were queued
    std::vector<DrawKey> order{};                // the world's items in drawing order, once sorted
    std::vector<TextDraw> screen{};              // placed in logical pixels from the window's top-left
    glm::vec2 logical_size{0.0f};
    glm::uvec2 physical_size{0};  // the window's: a resize changes what the frame shows
    Color clear_color{};

    // Queues a world item.
    void push(float depth, DrawLayer layer, DrawItem item);

    // Puts the world's items in drawing order: by depth, at equal depth pictures before text,
    // and otherwise in the order they were queued.
    void sort();

    // Empties the list, keeping its room.
    void clear_items();

    friend bool operator==(const DrawList&, const DrawList&) = default;
};

template <class F>
void TextDraw::for_each_quad(F&& quad) const {
    const TextLayout& layout = run->layout;
    for (const PositionedGlyph& glyph : layout.glyphs) {
        const Color color = run->colors[glyph.section];
        const AtlasPage page{glyph.atlas, glyph.page};
        if (on_screen) {
            const glm::vec2 origin{placement[3]};
            const glm::vec2 min = origin + glyph.min;
            const glm::vec2 max = origin + glyph.max;
            quad(Quad{{glm::vec3(min.x, min.y, 0.0f), glm::vec3(max.x, min.y, 0.0f), glm::vec3(max.x, max.y, 0.0f),
                       glm::vec3(min.x, max.y, 0.0f)},
                      glyph.uv_min,
                      glyph.uv_max,
                      color,
                      page});
            continue;
        }
        // Block coordinates run down from the top-left corner; local ones up from the centre.
        const glm::vec2 min{glyph.min.x - layout.size.x * 0.5f, layout.size.y * 0.5f - glyph.max.y};
        const glm::vec2 max{glyph.max.x - layout.size.x * 0.5f, layout.size.y * 0.5f - glyph.min.y};
        const auto place = [&](float x, float y) { return glm::vec3(placement * glm::vec4(x, y, 0.0f, 1.0f)) + shift; };
        quad(Quad{{place(min.x, max.y), place(max.x, max.y), place(max.x, min.y), place(min.x, min.y)},
                  glyph.uv_min,
                  glyph.uv_max,
                  color,
                  page});
    }
}

}  // namespace fw
