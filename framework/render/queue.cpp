#include "framework/render/queue.hpp"

#include <algorithm>
#include <cmath>

#include "framework/render/text_layout.hpp"

namespace fw {

namespace {

// The primary window, or none in a world without one.
const Window* primary_window(const Query<const Window, With<PrimaryWindow>>& windows) {
    for (const Window& window : windows) return &window;
    return nullptr;
}

// A quad whose corners are the local rectangle from `min` to `max` (y up) placed by `placement`.
std::array<glm::vec3, 4> place_rect(const GlobalTransform& placement, glm::vec2 min, glm::vec2 max) {
    return {placement.transform_point({min.x, max.y, 0.0f}), placement.transform_point({max.x, max.y, 0.0f}),
            placement.transform_point({max.x, min.y, 0.0f}), placement.transform_point({min.x, min.y, 0.0f})};
}

// Where a screen text's block starts, from the window's top-left, in logical pixels.
glm::vec2 screen_origin(const ScreenPosition& position, glm::vec2 block, glm::vec2 window) {
    const auto along = [](std::optional<float> near, std::optional<float> far, float size, float extent) {
        if (near) return *near;
        if (far) return extent - *far - size;
        return 0.0f;
    };
    return {along(position.left, position.right, block.x, window.x),
            along(position.top, position.bottom, block.y, window.y)};
}

// Moves `value` onto the nearest whole physical pixel.
float snap(float value, float scale) { return std::round(value * scale) / scale; }

}  // namespace

void begin_draw_list(Query<const Camera2d, const GlobalTransform> cameras,
                     Query<const Window, With<PrimaryWindow>> windows, ResMut<DrawList> list) {
    list->world.clear();
    list->screen.clear();
    list->view_projection.reset();
    list->logical_size = glm::vec2(0.0f);
    // Without a view there is nothing to project the world onto.
    const Window* window = primary_window(windows);
    if (!window || window->is_empty()) return;
    list->logical_size = glm::vec2(window->logical_size());
    for (auto [camera, placement] : cameras) {
        list->view_projection = view_projection(camera, placement, list->logical_size);
        return;
    }
}

void queue_sprites(Query<const Sprite, const GlobalTransform, const ComputedVisibility> sprites,
                   Res<Assets<Image>> images, ResMut<DrawList> list) {
    for (auto [sprite, placement, visibility] : sprites) {
        if (!visibility.visible) continue;
        const Image* image = images->get(sprite.image);
        if (!image) continue;
        const glm::vec2 size = sprite.custom_size.value_or(glm::vec2(image->width, image->height));
        Quad quad{.corners = place_rect(placement, -size * 0.5f, size * 0.5f),
                  .color = sprite.color,
                  .texture = sprite.image.id()};
        if (sprite.flip_x) std::swap(quad.uv_min.x, quad.uv_max.x);
        if (sprite.flip_y) std::swap(quad.uv_min.y, quad.uv_max.y);
        list->world.push_back({placement.translation().z, DrawLayer::Picture, quad});
    }
}

void queue_texts(Query<const Text, const GlobalTransform, const ComputedVisibility, Option<const ScreenPosition>> texts,
                 Query<const Window, With<PrimaryWindow>> windows, Res<Assets<Font>> fonts,
                 ResMut<GlyphAtlases> atlases, ResMut<DrawList> list) {
    const Window* window = primary_window(windows);
    const float scale = window ? static_cast<float>(window->effective_scale_factor()) : 1.0f;
    for (auto [text, placement, visibility, screen] : texts) {
        if (!visibility.visible) continue;
        const TextLayout layout = layout_text(text, *fonts, *atlases, scale);
        if (layout.glyphs.empty()) continue;
        const auto quad_of = [&](const PositionedGlyph& glyph, std::array<glm::vec3, 4> corners) {
            return Quad{corners, glyph.uv_min, glyph.uv_max, text.sections[glyph.section].color,
                        AtlasPage{glyph.atlas, glyph.page}};
        };
        if (screen) {
            const glm::vec2 origin = screen_origin(*screen, layout.size, list->logical_size);
            const glm::vec2 snapped{snap(origin.x, scale), snap(origin.y, scale)};
            for (const PositionedGlyph& glyph : layout.glyphs) {
                const glm::vec2 min = snapped + glyph.min;
                const glm::vec2 max = snapped + glyph.max;
                list->screen.push_back(quad_of(glyph, {glm::vec3(min.x, min.y, 0.0f), glm::vec3(max.x, min.y, 0.0f),
                                                       glm::vec3(max.x, max.y, 0.0f), glm::vec3(min.x, max.y, 0.0f)}));
            }
            continue;
        }
        // The block's centre sits on the entity; its top-left corner is moved onto a whole
        // physical pixel so that glyphs drawn one texel per pixel stay sharp.
        const glm::vec3 top_left = placement.transform_point({-layout.size.x * 0.5f, layout.size.y * 0.5f, 0.0f});
        const glm::vec3 shift{snap(top_left.x, scale) - top_left.x, snap(top_left.y, scale) - top_left.y, 0.0f};
        const float depth = placement.translation().z;
        for (const PositionedGlyph& glyph : layout.glyphs) {
            // Block coordinates run down from the top-left corner; local ones up from the centre.
            const glm::vec2 min{glyph.min.x - layout.size.x * 0.5f, layout.size.y * 0.5f - glyph.max.y};
            const glm::vec2 max{glyph.max.x - layout.size.x * 0.5f, layout.size.y * 0.5f - glyph.min.y};
            std::array<glm::vec3, 4> corners = place_rect(placement, min, max);
            for (glm::vec3& corner : corners) corner += shift;
            list->world.push_back({depth, DrawLayer::Text, quad_of(glyph, corners)});
        }
    }
}

void sort_draw_list(ResMut<DrawList> list) { list->sort(); }

void free_unused_atlases(Res<Assets<Font>> fonts, ResMut<GlyphAtlases> atlases) { atlases->retain(*fonts); }

}  // namespace fw
