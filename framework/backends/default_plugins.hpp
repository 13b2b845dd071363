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

    // Adds the plugins in the order they depend on one another. Every plugin is made before
    // any is built, so the sound device opens on its own thread while the window opens.
    void build(App& app) override {
        app.add_plugins(CorePlugin{}, WindowPlugin(title_), AssetPlugin{}, sdl::SdlPlugin{}, gl::GlPlugin(filter_),
                        openal::OpenAlPlugin{});
    }

private:
    std::string title_;
    gl::ImageFilter filter_;
};

}  // namespace fw
