#pragma once

#include "framework/backends/gl/gl_resources.hpp"
#include "framework/ecs/query.hpp"
#include "framework/ecs/system_param.hpp"
#include "framework/render/color.hpp"
#include "framework/render/draw_list.hpp"
#include "framework/render/glyph_atlas.hpp"
#include "framework/render/gpu_images.hpp"
#include "framework/window/window.hpp"

namespace fw::gl {

// Uploads the glyph pages that changed and frees those of atlases that are gone.
void upload_glyph_pages(Res<GlyphAtlases> atlases, ResMut<GlyphTextures> textures);

// Draws the frame's draw list into the window's back buffer: the clear colour, the world's
// items in order (a run of quads with one texture in one call), then the screen's quads.
// Reads the frame back when a capture is requested. An empty window draws nothing.
void render_frame(Res<DrawList> list, Res<ClearColor> clear, Query<const Window, With<PrimaryWindow>> windows,
                  Res<GpuImages> images, Res<GlyphTextures> glyphs, Res<GlShaders> shaders, Res<GlMeshes> meshes,
                  ResMut<QuadPipeline> quads, ResMut<FrameCapture> capture);

}  // namespace fw::gl
