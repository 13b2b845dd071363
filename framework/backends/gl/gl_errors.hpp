#pragma once

namespace fw::gl {

// On a debug context (debug and sanitizer builds ask for one), prints every error that a GL
// call raises on one line of standard error as the call raises it. Errors the shader
// compiler reports are left to the shader's own message.
void report_gl_errors();

}  // namespace fw::gl
