#pragma once

#include "framework/app/app.hpp"

namespace fw::sdl {

// Runs the render schedules of the frame that the last update left and swaps the buffers if
// the renderer drew the frame (always, without a renderer); whether it swapped.
bool render_and_present(App& app);

// The runner that `SdlPlugin` sets: runs frames on the real clock until `AppExit`, each
// frame the update, then `render_and_present`; the window shows after the first swap. It
// asks for vsync (adaptive, else plain) and sleeps to 60 frames a second where the display
// gives none, and always after a frame that presented nothing.
void run_windowed(App& app);

}  // namespace fw::sdl
