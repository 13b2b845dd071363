#include "framework/backends/gl/gl_plugin.hpp"

#include <malloc.h>

#include <memory>
#include <string>

#include "framework/app/app.hpp"
#include "framework/assets/image.hpp"
#include "framework/backends/gl/frame_target.hpp"
#include "framework/backends/gl/gl_errors.hpp"
#include "framework/backends/gl/gl_resources.hpp"
#include "framework/backends/gl/prepare.hpp"
#include "framework/backends/gl/render_frame.hpp"
#include "framework/backends/sdl/sdl_context.hpp"
#include "framework/ecs/fail.hpp"
#include "framework/render/gpu_images.hpp"
#include "framework/render/queue.hpp"
#include "framework/render/render_device.hpp"
#include "framework/render/render_plugin.hpp"

namespace fw::gl {

namespace {

// Above what a frame allocates, below the backgrounds and boards.
constexpr int texture_block_bytes = 256 * 1024;

}  // namespace

void GlPlugin::build(App& app) {
    if (!app.world().resource<sdl::SdlContext>()) fail("GlPlugin draws on SdlPlugin's window: add SdlPlugin before it");
    if (epoxy_gl_version() < 43) {
        exit_failure("the renderer needs OpenGL 4.3; the driver gives " + std::to_string(epoxy_gl_version() / 10) +
                     "." + std::to_string(epoxy_gl_version() % 10));
    }
    report_gl_errors();
    // A software driver keeps textures in this process's heap. Past a fixed size, blocks are
    // mapped alone, so a freed picture or decode buffer goes back to the system at once
    // instead of raising the threshold and staying behind as heap that no later scene fits.
    mallopt(M_MMAP_THRESHOLD, texture_block_bytes);
    app.add_plugins(RenderPlugin{});
    app.insert_resource(RenderDevice(std::make_unique<GlFactory>()));
    app.insert_resource(GpuImages{});
    app.insert_resource(ImageLimits{max_texture_size()});
    app.insert_resource(ImageUploads{{}, std::make_shared<const GlSampler>(filter_), filter_});
    app.insert_resource(GlShaders{});
    app.insert_resource(GlMeshes{});
    app.insert_resource(GlyphTextures{{}, std::make_shared<const GlSampler>(ImageFilter::Nearest)});
    app.insert_resource(QuadPipeline{});
    app.insert_resource(FrameCapture{});
    app.insert_resource(FrameTarget{});
    app.add_systems(RenderPrepare, redraw_exposed, prepare_images, prepare_shaders, prepare_meshes);
    app.add_systems(RenderDraw, upload_glyph_pages, system(render_frame).after(upload_glyph_pages));
}

}  // namespace fw::gl
