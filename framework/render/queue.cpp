#include "framework/render/queue.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <utility>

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
                     Query<const Window, With<PrimaryWindow>> windows, Res<ClearColor> clear, ResMut<Redraw> redraw,
                     ResMut<DrawList> list) {
    // The last frame's list is kept to compare against; its room is taken for this one.
    std::swap(*list, redraw->previous);
    list->clear_items();
    list->view_projection.reset();
    list->logical_size = glm::vec2(0.0f);
    list->physical_size = glm::uvec2(0);
    list->clear_color = clear->color;
    // Without a view there is nothing to project the world onto.
    const Window* window = primary_window(windows);
    if (!window || window->is_empty()) return;
    list->logical_size = glm::vec2(window->logical_size());
    list->physical_size = {window->physical_width, window->physical_height};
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
        list->push(placement.translation().z, DrawLayer::Picture, quad);
    }
}

void queue_texts(
    Query<Entity, const Text, const GlobalTransform, const ComputedVisibility, Option<const ScreenPosition>> texts,
    Query<const Window, With<PrimaryWindow>> windows, Res<Assets<Font>> fonts, ResMut<GlyphAtlases> atlases,
    ResMut<TextRuns> runs, ResMut<DrawList> list) {
    const Window* window = primary_window(windows);
    const float scale = window ? static_cast<float>(window->effective_scale_factor()) : 1.0f;
    for (auto [entity, text, placement, visibility, screen] : texts) {
        if (!visibility.visible) {
            runs->keep(entity);
            continue;
        }
        std::shared_ptr<const GlyphRun> run = runs->run(entity, text, *fonts, *atlases, scale);
        if (!run || run->layout.glyphs.empty()) continue;
        const glm::vec2 size = run->layout.size;
        if (screen) {
            const glm::vec2 origin = screen_origin(*screen, size, list->logical_size);
            const glm::vec3 snapped{snap(origin.x, scale), snap(origin.y, scale), 0.0f};
            list->screen.push_back({std::move(run), glm::translate(glm::mat4(1.0f), snapped), glm::vec3(0.0f), true});
            continue;
        }
        // The block's centre sits on the entity; its top-left corner is moved onto a whole
        // physical pixel so that glyphs drawn one texel per pixel stay sharp.
        const glm::vec3 top_left = placement.transform_point({-size.x * 0.5f, size.y * 0.5f, 0.0f});
        const glm::vec3 shift{snap(top_left.x, scale) - top_left.x, snap(top_left.y, scale) - top_left.y, 0.0f};
        list->push(placement.translation().z, DrawLayer::Text,
                   TextDraw{std::move(run), placement.matrix, shift, false});
    }
    runs->forget_unseen();
}

void sort_draw_list(ResMut<DrawList> list) { list->sort(); }

void decide_redraw(Res<DrawList> list, ResMut<Redraw> redraw) {
    redraw->whole = std::exchange(redraw->requested, false);
    redraw->due = redraw->whole || !(*list == redraw->previous);
}

void free_unused_atlases(Res<Assets<Font>> fonts, ResMut<GlyphAtlases> atlases) { atlases->retain(*fonts); }

}  // namespace fw
