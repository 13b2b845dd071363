#pragma once

#include "framework/app/plugin.hpp"
#include "framework/backends/gl/gl_device.hpp"

namespace fw::gl {

// Draws with OpenGL 4.3 on the SDL window's context: pictures, text, meshes with custom
// materials, and the clear colour. Adds the `RenderPlugin`; add it after `SdlPlugin`.
class GlPlugin : public Plugin {
public:
    // Pictures are sampled with `filter`.
    explicit GlPlugin(ImageFilter filter = ImageFilter::Linear) : filter_(filter) {}

    // Ends the program with a failure status if the GL context is older than 4.3. On a debug
    // context GL errors are printed as they happen. Publishes the driver's largest texture as
    // the `ImageLimits` of picture files.
    void build(App& app) override;

private:
    ImageFilter filter_;
};

}  // namespace fw::gl
