#include "framework/backends/sdl/sdl_context.hpp"

#include <SDL.h>

#include <cstdio>
#include <string>

#include "framework/backends/sdl/cursors.hpp"
#include "framework/ecs/fail.hpp"

namespace fw::sdl {

namespace {

[[noreturn]] void fail_with_sdl_error(const std::string& what) { fail(what + ": " + SDL_GetError()); }

void request_gl_4_3_core(const bool srgb) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_FRAMEBUFFER_SRGB_CAPABLE, srgb ? 1 : 0);
}

SDL_Window* create_window(const std::string& title, const int width, const int height) {
    constexpr Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
    return SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
}

}  // namespace

std::optional<glm::dvec2> pixels_per_point(const glm::ivec2 drawable, const glm::ivec2 points) {
    if (drawable.x <= 0 || drawable.y <= 0 || points.x <= 0 || points.y <= 0) return std::nullopt;
    return glm::dvec2(drawable) / glm::dvec2(points);
}

SdlContext::Library::~Library() {
    if (started_) SDL_Quit();
}

SdlContext::SdlContext(Library library, std::unique_ptr<SDL_Window, WindowDeleter> window, GlContextPtr gl_context)
    : library_(std::move(library)), window_(std::move(window)), gl_context_(std::move(gl_context)) {}

SdlContext SdlContext::open(const std::string& title, const int logical_width, const int logical_height) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        fail_with_sdl_error("cannot start SDL");
    }
    Library library(true);

    // An sRGB-capable framebuffer where the display has one; a plain one otherwise.
    request_gl_4_3_core(true);
    std::unique_ptr<SDL_Window, WindowDeleter> window(create_window(title, logical_width, logical_height));
    if (!window) {
        request_gl_4_3_core(false);
        window.reset(create_window(title, logical_width, logical_height));
    }
    if (!window) fail_with_sdl_error("cannot open the window");

    GlContextPtr gl_context(SDL_GL_CreateContext(window.get()));
    if (!gl_context) fail_with_sdl_error("cannot create an OpenGL 4.3 core context");
    return SdlContext(std::move(library), std::move(window), std::move(gl_context));
}

void SdlContext::present() {
    SDL_GL_SwapWindow(window_.get());
    ++presented_;
    if (shown_) return;
    SDL_ShowWindow(window_.get());
    shown_ = true;
}

glm::ivec2 SdlContext::drawable_size() const {
    glm::ivec2 size{};
    SDL_GL_GetDrawableSize(window_.get(), &size.x, &size.y);
    return size;
}

glm::ivec2 SdlContext::window_size() const {
    glm::ivec2 points{};
    SDL_GetWindowSize(window_.get(), &points.x, &points.y);
    return points;
}

std::optional<glm::dvec2> SdlContext::pixels_per_point() const {
    return sdl::pixels_per_point(drawable_size(), window_size());
}

std::optional<Gamepad> SdlContext::open_controller(const int device_index) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device_index);
    if (id < 0 || controllers_.contains(id)) return std::nullopt;
    std::unique_ptr<SDL_GameController, ControllerDeleter> controller(SDL_GameControllerOpen(device_index));
    if (!controller) {
        std::printf("cannot open game controller %d: %s\n", device_index, SDL_GetError());
        return std::nullopt;
    }
    controllers_.emplace(id, std::move(controller));
    return Gamepad{static_cast<std::uint64_t>(id)};
}

bool SdlContext::close_controller(const SDL_JoystickID instance_id) { return controllers_.erase(instance_id) > 0; }

SDL_Cursor* SdlContext::cursor(const CursorIcon icon) {
    CursorSlot& slot = cursors_[static_cast<std::size_t>(icon)];
    if (slot.cursor || slot.failed) return slot.cursor.get();
    slot.cursor.reset(create_cursor(icon));
    if (!slot.cursor) {
        slot.failed = true;
        std::printf("cannot make the %s cursor: %s\n", cursor_icon_name(icon), SDL_GetError());
    }
    return slot.cursor.get();
}

void SdlContext::set_cursor_icon(const CursorIcon icon) {
    if (shown_icon_ == icon) return;
    shown_icon_ = icon;
    if (SDL_Cursor* made = cursor(icon)) SDL_SetCursor(made);
}

}  // namespace fw::sdl
