#pragma once

#include <SDL_gamecontroller.h>
#include <SDL_mouse.h>
#include <SDL_video.h>

#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/input/gamepad.hpp"
#include "framework/window/cursor_icon.hpp"

namespace fw::sdl {

// Drawable pixels per window coordinate, on each axis, for a window of `points` window
// coordinates and `drawable` pixels; none while either is empty (a minimised window).
std::optional<glm::dvec2> pixels_per_point(glm::ivec2 drawable, glm::ivec2 points);

// Resource: the SDL library with its one window, the window's OpenGL context, the open game
// controllers and the cursors. Dropping it closes them all and shuts SDL down.
class SdlContext {
public:
    // Starts SDL (video, events, game controllers) and opens a hidden window of the given
    // logical size with an OpenGL 4.3 core context, made current, asking for vsync. Without a display (unless
    // SDL_VIDEODRIVER asks for an offscreen one) or without OpenGL 4.3 core it prints why on
    // one line of standard error and ends the program with a failure status.
    static SdlContext open(const std::string& title, int logical_width, int logical_height);

    SdlContext(SdlContext&&) noexcept = default;
    SdlContext& operator=(SdlContext&&) = delete;
    ~SdlContext() = default;

    // The window, for the renderer.
    SDL_Window* window() const { return window_.get(); }
    // The window's OpenGL context, for the renderer.
    SDL_GLContext gl_context() const { return gl_context_.get(); }

    // Shows the frame drawn in the back buffer: swaps the GL buffers, or where the back buffer
    // is kept, copies what changed of it to the window. The first present also shows the
    // window, so it never shows blank.
    void present();
    // Whether swaps wait for the display's refresh, as asked at the opening (adaptive first).
    bool vsync() const { return vsync_; }
    // Whether presenting copies the pixels that changed to the window and leaves the back buffer
    // as it is, so that the renderer can draw each frame over the last one there: where swaps
    // wait for no refresh and the driver can copy part of the back buffer.
    bool keeps_back_buffer() const { return keeps_back_buffer_; }
    // Presents by swapping the buffers from now on, whatever the driver could do.
    void swap_to_present() { keeps_back_buffer_ = false; }
    // Where the next present, if the back buffer is kept, copies it to the window: x, y, width,
    // height in pixels counted from the bottom-left as GL counts them. The whole window unless set.
    void set_changed(std::vector<SDL_Rect> rects) { changed_ = std::move(rects); }
    // Whether the window is shown (after the first `present`).
    bool shown() const { return shown_; }
    // How many frames have been presented.
    std::uint64_t presented() const { return presented_; }

    // Notes that the window's pixels are lost (it was exposed or resized) and must be drawn again.
    void mark_exposed() { exposed_ = true; }
    // Whether the window was marked exposed since the last call.
    bool take_exposed() { return std::exchange(exposed_, false); }

    // Drawable pixels per window coordinate, on each axis; none while the window is empty.
    std::optional<glm::dvec2> pixels_per_point() const;
    // The drawable size in whole pixels.
    glm::ivec2 drawable_size() const;
    // The window's size in window coordinates.
    glm::ivec2 window_size() const;

    // Opens the game controller at an SDL device index; its gamepad, or none if it was open
    // already or cannot be opened.
    std::optional<Gamepad> open_controller(int device_index);
    // Closes the controller of an SDL joystick instance id; false if it was not open.
    bool close_controller(SDL_JoystickID instance_id);

    // Shows `icon` over the window unless it shows already. An icon whose cursor cannot be
    // made is reported once and skipped.
    void set_cursor_icon(CursorIcon icon);
    // The cursor made for `icon`, made now if it was not; nullptr if it cannot be made.
    SDL_Cursor* cursor(CursorIcon icon);

private:
    // Shuts SDL down when the context that started it goes.
    class Library {
    public:
        explicit Library(bool started) : started_(started) {}
        Library(Library&& other) noexcept : started_(std::exchange(other.started_, false)) {}
        Library& operator=(Library&&) = delete;
        ~Library();

    private:
        bool started_ = false;
    };

    struct WindowDeleter {
        void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    };
    struct GlContextDeleter {
        void operator()(SDL_GLContext context) const { SDL_GL_DeleteContext(context); }
    };
    struct ControllerDeleter {
        void operator()(SDL_GameController* controller) const { SDL_GameControllerClose(controller); }
    };
    struct CursorDeleter {
        void operator()(SDL_Cursor* cursor) const { SDL_FreeCursor(cursor); }
    };
    using GlContextPtr = std::unique_ptr<std::remove_pointer_t<SDL_GLContext>, GlContextDeleter>;

    // A cursor made on first use; `failed` keeps a failure from being reported again.
    struct CursorSlot {
        std::unique_ptr<SDL_Cursor, CursorDeleter> cursor;
        bool failed = false;
    };

    SdlContext(Library library, std::unique_ptr<SDL_Window, WindowDeleter> window, GlContextPtr gl_context);

    // Declared in the order they are made: members go in reverse, SDL itself last.
    Library library_;
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    GlContextPtr gl_context_;
    std::map<SDL_JoystickID, std::unique_ptr<SDL_GameController, ControllerDeleter>> controllers_;
    std::array<CursorSlot, 3> cursors_;
    std::optional<CursorIcon> shown_icon_;
    std::optional<std::vector<SDL_Rect>> changed_;
    bool vsync_ = false;
    bool keeps_back_buffer_ = false;
    bool shown_ = false;
    bool exposed_ = false;
    std::uint64_t presented_ = 0;
};

}  // namespace fw::sdl
