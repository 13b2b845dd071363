#pragma once

#include <SDL_mouse.h>

#include "framework/ecs/query.hpp"
#include "framework/ecs/system_param.hpp"
#include "framework/window/cursor_icon.hpp"
#include "framework/window/window.hpp"

namespace fw::sdl {

class SdlContext;

// A new SDL cursor for `icon`: SDL's arrow and hand, and a grabbing hand drawn here, as SDL
// has none; nullptr if SDL cannot make it.
SDL_Cursor* create_cursor(CursorIcon icon);

// The icon's name for messages: "default", "pointer" or "grabbing".
const char* cursor_icon_name(CursorIcon icon);

// System (Last): shows the primary window's cursor icon when it changed.
void apply_cursor_icon(ResMut<SdlContext> sdl, Query<const Window, With<PrimaryWindow>> windows);

}  // namespace fw::sdl
