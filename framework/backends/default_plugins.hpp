#pragma once

#include <string>
#include <utility>

#include "framework/app/app.hpp"
#include "framework/app/plugin.hpp"
#include "framework/assets/asset_plugin.hpp"
#include "framework/backends/gl/gl_plugin.hpp"
#include "framework/backends/openal/openal_plugin.hpp"
#include "framework/backends/sdl/sdl_plugin.hpp"
#include "framework/core/core_plugin.hpp"
#include "framework/window/window_plugin.hpp"

namespace fw {

// Everything a windowed program stands on: propagation, the primary window on SDL2 with
// its input and the windowed runner, the assets next to the program, the OpenGL renderer
// and OpenAL sound.
class DefaultPlugins : public Plugin {
public:
    // A window with this title (a program gives its own name, "fw" is the framework's);
    // pictures are filtered with `filter`.
    explicit DefaultPlugins(std::string title = "fw", gl::ImageFilter filter = gl::ImageFilter::Linear)
        : title_(std::move(title)), filter_(filter) {}

    // Adds the plugins in the order they depend on one another.
    void build(App& app) override {
        app.add_plugins(CorePlugin{}, WindowPlugin(title_), AssetPlugin{}, sdl::SdlPlugin{});
        // Made once the window is open, the sound plugin opens its device on a thread of its
        // own while the first frame is made and shown: work for another core, where opening it
        // beside the window's opening would compete with the X server on a machine of two.
        openal::OpenAlPlugin sound;
        app.add_plugins(gl::GlPlugin(filter_), sound);
    }

private:
    std::string title_;
    gl::ImageFilter filter_;
};

}  // namespace fw
