#pragma once

#include "framework/assets/assets.hpp"
#include "framework/assets/font.hpp"
#include "framework/assets/image.hpp"
#include "framework/core/transform.hpp"
#include "framework/core/visibility.hpp"
#include "framework/ecs/query.hpp"
#include "framework/ecs/system_param.hpp"
#include "framework/render/camera.hpp"
#include "framework/render/color.hpp"
#include "framework/render/draw_list.hpp"
#include "framework/render/glyph_atlas.hpp"
#include "framework/render/redraw.hpp"
#include "framework/render/sprite.hpp"
#include "framework/render/text.hpp"
#include "framework/render/text_runs.hpp"
#include "framework/window/window.hpp"

namespace fw {

// Starts the frame's draw list: empty, seen through the first camera, sized like the window;
// without a window to show it, or with an empty one, it has no view and no size.
// The last frame's list moves to `Redraw`, to be compared with this one.
void begin_draw_list(Query<const Camera2d, const GlobalTransform> cameras,
                     Query<const Window, With<PrimaryWindow>> windows, Res<ClearColor> clear, ResMut<Redraw> redraw,
                     ResMut<DrawList> list);

// Queues every shown sprite whose picture has loaded.
void queue_sprites(Query<const Sprite, const GlobalTransform, const ComputedVisibility> sprites,
                   Res<Assets<Image>> images, ResMut<DrawList> list);

// Queues every shown text whose fonts have loaded as one item with its glyph run: in the
// world, or on the screen for a text with a `ScreenPosition`. A text is laid out again only
// when it changed.
void queue_texts(
    Query<Entity, const Text, const GlobalTransform, const ComputedVisibility, Option<const ScreenPosition>> texts,
    Query<const Window, With<PrimaryWindow>> windows, Res<Assets<Font>> fonts, ResMut<GlyphAtlases> atlases,
    ResMut<TextRuns> runs, ResMut<DrawList> list);

// Puts the queued items in drawing order.
void sort_draw_list(ResMut<DrawList> list);

// Ends `Render`: the frame is due to be drawn when it shows anything other than the frame
// before, or a redraw was requested; then it is to be drawn whole.
void decide_redraw(Res<DrawList> list, ResMut<Redraw> redraw);

// Drops the glyph atlases of fonts that are gone.
void free_unused_atlases(Res<Assets<Font>> fonts, ResMut<GlyphAtlases> atlases);

}  // namespace fw
