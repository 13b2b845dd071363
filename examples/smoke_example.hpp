#pragma once

#include "framework/app/app.hpp"

namespace example {

// The sound a click plays.
inline constexpr const char* click_sound = "sounds/click.ogg";

// The middle of the window, in logical pixels either side of the centre, where the cursor
// turns into a hand (and a grabbing hand while the left button is held).
inline constexpr double hot_half_width = 160.0;
inline constexpr double hot_half_height = 90.0;

// Adds the example's systems: a click sound on every left press, the cursor's shape over
// the hot region, Escape to quit. Needs the window, input, asset and audio plugins.
void add_smoke_example(fw::App& app);

}  // namespace example
