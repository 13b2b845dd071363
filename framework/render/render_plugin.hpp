#pragma once

#include "framework/app/plugin.hpp"

namespace fw {

// The backend-independent half of drawing: the mesh store, the clear colour, the glyph
// atlases, the texts' glyph runs and the `Render` systems that fill the frame's `DrawList`
// and decide whether it is drawn (`Redraw`). The renderer's backend adds it and draws the list.
class RenderPlugin : public Plugin {
public:
    // Adds the resources it lacks and the systems.
    void build(App& app) override;
};

}  // namespace fw
