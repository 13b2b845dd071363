/*
 * Turns a CursorIcon into an SDL cursor: a system arrow or hand, or the grabbing hand drawn from
 * the text picture. It also gives each icon a name. `apply_cursor_icon` passes the primary
 * window's icon to the SDL context on each run.
 */
#include "framework/backends/sdl/cursors.hpp"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "framework/backends/sdl/sdl_context.hpp"

namespace fw::sdl {

namespace {

// A closed hand seen from its back: X outline, o fill, . clear.
constexpr int grab_size = 16;
// clang-format off
constexpr std::array<std::string_view, grab_size> grab_picture = {
    "................",
    "................",
    "................",
    ".....XX.XX.XX...",
    "....XooXooXooXX.",
    "....XooXooXooXoX",
    "..XXXooXooXooXoX",
    ".XooXoooooooooX.",
    ".XoooXooooooooX.",
    "..XoooooooooooX.",
    "...XooooooooooX.",
    "....XoooooooooX.",
    ".....XoooooooX..",
    "......XooooooX..",
    "......XooooooX..",
    "......XXXXXXXX..",
};
// clang-format on
constexpr int grab_hot_x = 8;
// The hot spot sits at the middle of the 16 by 16 picture.
constexpr int grab_hot_y = 8;

// Opaque black and white in SDL_PIXELFORMAT_RGBA32 byte order.
constexpr std::array<std::uint8_t, 4> outline = {0x00, 0x00, 0x00, 0xff};
constexpr std::array<std::uint8_t, 4> fill = {0xff, 0xff, 0xff, 0xff};

SDL_Cursor* create_grabbing_cursor() {
    // The array starts zeroed, so every '.' stays fully transparent; each pixel takes 4 bytes.
    std::array<std::uint8_t, grab_size * grab_size * 4> pixels{};
    for (int y = 0; y < grab_size; ++y) {
        for (int x = 0; x < grab_size; ++x) {
            const char mark = grab_picture[y][x];
            if (mark == '.') continue;
            const auto& colour = mark == 'X' ? outline : fill;
            // Pixel (x, y) starts at byte (y * 16 + x) * 4, so (5, 3) starts at byte 212.
            std::copy(colour.begin(), colour.end(), pixels.begin() + (y * grab_size + x) * 4);
        }
    }
    struct SurfaceDeleter {
        void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
    };
    // The surface reads `pixels` in place at 64 bytes a row, and it is freed on return while
    // `pixels` still lives.
    const std::unique_ptr<SDL_Surface, SurfaceDeleter> surface(SDL_CreateRGBSurfaceWithFormatFrom(
        pixels.data(), grab_size, grab_size, 32, grab_size * 4, SDL_PIXELFORMAT_RGBA32));
    // A null surface gives a null cursor, as does a failed SDL_CreateColorCursor.
    if (!surface) return nullptr;
    return SDL_CreateColorCursor(surface.get(), grab_hot_x, grab_hot_y);
}

}  // namespace

SDL_Cursor* create_cursor(const CursorIcon icon) {
    switch (icon) {
        case CursorIcon::Default:
            return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
        case CursorIcon::Pointer:
            return SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
        case CursorIcon::Grabbing:
            return create_grabbing_cursor();
    }
    // Reached only for a value outside the enumerators.
    return nullptr;
}

const char* cursor_icon_name(const CursorIcon icon) {
    switch (icon) {
        case CursorIcon::Default:
            return "default";
        case CursorIcon::Pointer:
            return "pointer";
        case CursorIcon::Grabbing:
            return "grabbing";
    }
    return "unknown";
}

void apply_cursor_icon(ResMut<SdlContext> sdl, Query<const Window, With<PrimaryWindow>> windows) {
    // Takes the icon from the one primary window on each run.
    sdl->set_cursor_icon(windows.single().cursor_icon);
}

}  // namespace fw::sdl
