#pragma once

#include <SDL_rect.h>

#include <span>

namespace fw::sdl {

// Whether the current GL context can copy part of its back buffer to its window without
// swapping: an X11 window whose GLX offers GLX_MESA_copy_sub_buffer.
bool can_copy_back_buffer();

// Copies the rectangles of the current context's back buffer to its window, and leaves the
// back buffer as it is. Each is x, y, width, height in pixels counted from the bottom-left,
// as GL counts them.
void copy_back_buffer(std::span<const SDL_Rect> rects);

}  // namespace fw::sdl
