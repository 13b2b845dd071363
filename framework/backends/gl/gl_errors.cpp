/*
 * Turns on GL debug output only for contexts made with the debug flag, and lets through only API
 * errors, each printed by a callback as one line on standard error.
 */
#include "framework/backends/gl/gl_errors.hpp"

#include <epoxy/gl.h>

#include <iostream>
#include <string_view>

namespace fw::gl {

namespace {

void GLAPIENTRY print_gl_error(GLenum, GLenum, GLuint, GLenum, GLsizei length, const GLchar* message, const void*) {
    // A negative length is taken as a message ended by a NUL character.
    std::string_view text = length < 0 ? std::string_view(message) : std::string_view(message, length);
    while (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    std::cerr << "OpenGL error: ";
    for (const char c : text) std::cerr << (c == '\n' ? ' ' : c);
    std::cerr << '\n';
}

}  // namespace

void report_gl_errors() {
    GLint flags = 0;
    glGetIntegerv(GL_CONTEXT_FLAGS, &flags);
    if (!(flags & GL_CONTEXT_FLAG_DEBUG_BIT)) return;
    glEnable(GL_DEBUG_OUTPUT);
    // Reported inside the call that failed, so that a debugger stops there.
    glEnable(GL_DEBUG_OUTPUT_SYNCHRONOUS);
    glDebugMessageCallback(print_gl_error, nullptr);
    // All messages are silenced first, then API errors alone turned back on; the later call wins.
    glDebugMessageControl(GL_DONT_CARE, GL_DONT_CARE, GL_DONT_CARE, 0, nullptr, GL_FALSE);
    glDebugMessageControl(GL_DEBUG_SOURCE_API, GL_DEBUG_TYPE_ERROR, GL_DONT_CARE, 0, nullptr, GL_TRUE);
}

}  // namespace fw::gl
