#pragma once

#include "framework/app/app.hpp"

namespace fw::sdl {

// The runner that `SdlPlugin` sets: runs frames on the real clock until `AppExit`, each
// frame the update, the render schedules and a buffer swap; the window shows after the first swap.
// It asks for vsync (adaptive, else plain) and sleeps to 60 frames a second where the
// display gives none.
void run_windowed(App& app);

}  // namespace fw::sdl
