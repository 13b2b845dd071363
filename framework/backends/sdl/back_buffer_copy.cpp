// The GLX calls stay here: the X headers' macros clash with names elsewhere.
#include "framework/backends/sdl/back_buffer_copy.hpp"

#include <SDL_video.h>
#include <epoxy/glx.h>

#include <string_view>

namespace fw::sdl {

bool can_copy_back_buffer() {
    if (std::string_view(SDL_GetCurrentVideoDriver()) != "x11") return false;
    // SDL may draw through EGL on X11 too; then there is no GLX context.
    Display* display = glXGetCurrentDisplay();
    const GLXContext context = glXGetCurrentContext();
    if (!display || !context) return false;
    int screen = 0;
    if (glXQueryContext(display, context, GLX_SCREEN, &screen) != Success) return false;
    return epoxy_has_glx_extension(display, screen, "GLX_MESA_copy_sub_buffer");
}

void copy_back_buffer(const std::span<const SDL_Rect> rects) {
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    for (const SDL_Rect& rect : rects) glXCopySubBufferMESA(display, drawable, rect.x, rect.y, rect.w, rect.h);
}

}  // namespace fw::sdl
