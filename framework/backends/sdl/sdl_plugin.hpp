#pragma once

#include "framework/app/plugin.hpp"

namespace fw::sdl {

// The SDL2 backend: a real window with an OpenGL context in place of the virtual primary
// window, SDL's input as the framework's input events, the cursor icon, and the windowed
// runner. Add it after `WindowPlugin`.
class SdlPlugin : public Plugin {
public:
    // Opens the window, inserts `SdlContext`, registers the event pump and the cursor
    // system, and sets the runner.
    void build(App& app) override;
};

}  // namespace fw::sdl
