#include "framework/backends/sdl/sdl_context.hpp"

#include <SDL.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "framework/backends/sdl/back_buffer_copy.hpp"
#include "framework/backends/sdl/cursors.hpp"
#include "framework/ecs/fail.hpp"

namespace fw::sdl {

namespace {

[[noreturn]] void fail_with_sdl_error(const std::string& what) { fail(what + ": " + SDL_GetError()); }

// Shuts SDL down and ends the program, which cannot run here.
[[noreturn]] void cannot_run(const std::string& why) {
    SDL_Quit();
    exit_failure(why);
}

// Whether SDL drives a screen: its offscreen and dummy drivers draw where nobody sees it, so
// they count only where SDL_VIDEODRIVER asked for them.
bool shows_a_window() {
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (asked && *asked) return true;
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    return driver != "offscreen" && driver != "dummy" && driver != "evdev";
}

// The OpenGL that the driver gives when nothing in particular is asked of it, for the message
// that says why the program cannot run.
std::string offered_gl(SDL_Window* window) {
    SDL_GL_ResetAttributes();
    const SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) return std::string("no OpenGL context (") + SDL_GetError() + ")";
    using GetString = const unsigned char* (*)(unsigned int);
    const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int gl_version = 0x1F02;  // GL_VERSION, without pulling in GL headers here
    const unsigned char* version = get_string ? get_string(gl_version) : nullptr;
    std::string offered =
        version ? "OpenGL " + std::string(reinterpret_cast<const char*>(version)) : "OpenGL of no version";
    SDL_GL_DeleteContext(context);
    return offered;
}

// Debug and sanitizer builds ask for a debug context, on which the renderer reports GL errors.
#ifdef NDEBUG
constexpr bool debug_context = false;
#else
constexpr bool debug_context = true;
#endif

void request_gl_4_3_core(const bool srgb) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, debug_context ? SDL_GL_CONTEXT_DEBUG_FLAG : 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_FRAMEBUFFER_SRGB_CAPABLE, srgb ? 1 : 0);
}

// Adaptive vsync first: it lets a late frame through at once instead of waiting a whole refresh.
bool request_vsync() { return SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0; }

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
    if (SDL_Init(SDL_INIT_VIDEO) != 0) cannot_run(std::string("no display: ") + SDL_GetError());
    Library library(true);
    if (!shows_a_window()) {
        cannot_run(std::string("no display: SDL found none and fell back to its ") + SDL_GetCurrentVideoDriver() +
                   " video driver (is DISPLAY set to a running X server?)");
    }
    if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) fail_with_sdl_error("cannot start SDL");

    // An sRGB-capable framebuffer where the display has one; a plain one otherwise.
    request_gl_4_3_core(true);
    std::unique_ptr<SDL_Window, WindowDeleter> window(create_window(title, logical_width, logical_height));
    if (!window) {
        request_gl_4_3_core(false);
        window.reset(create_window(title, logical_width, logical_height));
    }
    if (!window) fail_with_sdl_error("cannot open the window");

    GlContextPtr gl_context(SDL_GL_CreateContext(window.get()));
    if (!gl_context && debug_context) {
        // A driver without debug contexts still draws; its errors then go unreported.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
        gl_context.reset(SDL_GL_CreateContext(window.get()));
    }
    if (!gl_context) cannot_run("the window needs OpenGL 4.3 core; the driver gives " + offered_gl(window.get()));
    SdlContext sdl(std::move(library), std::move(window), std::move(gl_context));
    sdl.vsync_ = request_vsync();
    // Without a refresh to wait for, a frame costs what it copies: only what changed is.
    sdl.keeps_back_buffer_ = !sdl.vsync_ && can_copy_back_buffer();
    return sdl;
}

void SdlContext::present() {
    if (keeps_back_buffer_) {
        const glm::ivec2 size = drawable_size();
        copy_back_buffer(changed_.value_or(std::vector{SDL_Rect{0, 0, size.x, size.y}}));
    } else {
        SDL_GL_SwapWindow(window_.get());
    }
    changed_.reset();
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
        std::fprintf(stderr, "cannot open game controller %d: %s\n", device_index, SDL_GetError());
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
        std::fprintf(stderr, "cannot make the %s cursor: %s\n", cursor_icon_name(icon), SDL_GetError());
    }
    return slot.cursor.get();
}

void SdlContext::set_cursor_icon(const CursorIcon icon) {
    if (shown_icon_ == icon) return;
    shown_icon_ = icon;
    if (SDL_Cursor* made = cursor(icon)) SDL_SetCursor(made);
}

}  // namespace fw::sdl
