#pragma once

#include "framework/backends/gl/frame_target.hpp"
#include "framework/backends/gl/gl_resources.hpp"
#include "framework/backends/sdl/sdl_context.hpp"
#include "framework/ecs/query.hpp"
#include "framework/ecs/system_param.hpp"
#include "framework/render/draw_list.hpp"
#include "framework/render/glyph_atlas.hpp"
#include "framework/render/gpu_images.hpp"
#include "framework/render/redraw.hpp"
#include "framework/window/window.hpp"

namespace fw::gl {

// Uploads the glyph pages that changed, freeing the atlas rows that are final, and frees the
// textures of atlases that are gone.
void upload_glyph_pages(ResMut<GlyphAtlases> atlases, ResMut<GlyphTextures> textures);

// Draws a due frame's draw list into the frame target (the window's back buffer itself where
// presenting keeps it, and then tells the presenting what changed; otherwise an offscreen copy,
// copied into the back buffer), and marks it drawn: the clear colour, the world's items in order (a run of quads
// over up to eight textures in one call), then the screen's texts. Where the target holds
// the frame before, only the rectangles that changed are drawn again, scissored; a requested
// frame, or one whose change cannot be bounded, is drawn whole. A frame that is not due is
// left undrawn unless a capture is requested; then it is presented and read back. An empty
// window draws nothing.
void render_frame(Res<DrawList> list, Query<const Window, With<PrimaryWindow>> windows, Res<GpuImages> images,
                  Res<GlyphTextures> glyphs, Res<ImageUploads> uploads, Res<GlShaders> shaders, Res<GlMeshes> meshes,
                  ResMut<QuadPipeline> quads, ResMut<Redraw> redraw, ResMut<FrameCapture> capture,
                  ResMut<FrameTarget> target, ResMut<sdl::SdlContext> sdl);

// Requests a redraw when the window was exposed or resized: its pixels are to be drawn again.
void redraw_exposed(ResMut<sdl::SdlContext> sdl, ResMut<Redraw> redraw);

}  // namespace fw::gl
