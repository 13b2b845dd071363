#pragma once

#include "framework/app/app.hpp"

namespace game {

// Puts the game onto an app that already stands on the platform: the game's plugins in
// the order they build on one another, the grey background, the default bindings, the
// story, and the start-up, advance and score systems.
void assemble(fw::App& app);

}  // namespace game
