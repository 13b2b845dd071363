#pragma once

#include "framework/assets/asset_server.hpp"
#include "framework/assets/assets.hpp"
#include "framework/assets/image.hpp"
#include "framework/assets/shader.hpp"
#include "framework/backends/gl/gl_resources.hpp"
#include "framework/ecs/query.hpp"
#include "framework/ecs/system_param.hpp"
#include "framework/render/draw_list.hpp"
#include "framework/render/gpu_images.hpp"
#include "framework/render/mesh.hpp"
#include "framework/render/redraw.hpp"

namespace fw::gl {

// Each of these brings what changed to the GPU and requests a redraw when it did, as the draw
// list names what it shows by asset and would not tell the new from the old.

// Uploads pictures that are new or changed, freeing their pixels once uploaded, and frees
// those whose asset is gone. A picture with fewer pixels than its size needs, or larger than
// the driver takes, is not drawn.
void prepare_images(ResMut<Assets<Image>> images, ResMut<GpuImages> gpu_images, ResMut<ImageUploads> uploads,
                    ResMut<Redraw> redraw);

// Builds the program of every shader that arrived or changed, as soon as it arrives, and
// frees those whose asset is gone. A first frame with no mesh to draw builds none, so that the
// window does not wait for the driver's slowest compile: they are built in the next frame.
void prepare_shaders(Res<Assets<Shader>> shaders, Res<AssetServer> server, ResMut<GlShaders> programs,
                     ResMut<Redraw> redraw, Query<const Mesh2d> meshes, Local<bool> ran_before);

// Uploads meshes that are new or changed, freeing their vertices once uploaded, and frees
// those whose asset is gone.
void prepare_meshes(ResMut<Assets<Mesh>> meshes, ResMut<GlMeshes> gl_meshes, ResMut<Redraw> redraw);

}  // namespace fw::gl
