#include "framework/backends/gl/shader_program.hpp"

#include <malloc.h>

#include <iostream>
#include <string>

namespace fw::gl {

namespace {

// `source` with `define` after its version line, and line numbers kept as in the file.
std::string with_define(std::string_view source, std::string_view define) {
    std::string prefix = "#define " + std::string(define) + "\n";
    if (source.starts_with("#version")) {
        const auto end = source.find('\n');
        const std::string_view version = end == std::string_view::npos ? source : source.substr(0, end + 1);
        std::string text(version);
        if (!text.ends_with('\n')) text += '\n';
        return text + prefix + "#line 2\n" + std::string(source.substr(version.size()));
    }
    return "#version 430 core\n" + prefix + "#line 1\n" + std::string(source);
}

// The log on one line: the driver's line breaks become "; ".
std::string one_line(std::string log) {
    while (!log.empty() && (log.back() == '\n' || log.back() == '\0')) log.pop_back();
    std::string line;
    for (const char c : log) {
        if (c == '\n') {
            line += "; ";
        } else {
            line += c;
        }
    }
    return line;
}

// The driver's log of a shader or a program, on one line.
template <class GetLength, class GetLog>
std::string info_log(GLuint object, GetLength get_length, GetLog get_log) {
    GLint length = 0;
    get_length(object, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(length), '\0');
    if (length > 0) get_log(object, length, nullptr, log.data());
    return one_line(std::move(log));
}

// A compiled stage, or 0 after printing why not.
GLuint compile(GLenum stage, std::string_view source, std::string_view name) {
    const bool vertex = stage == GL_VERTEX_SHADER;
    const std::string text = with_define(source, vertex ? "VERTEX" : "FRAGMENT");
    const GLuint shader = glCreateShader(stage);
    const char* data = text.c_str();
    glShaderSource(shader, 1, &data, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    std::cerr << "failed to compile shader " << name << " (" << (vertex ? "vertex" : "fragment") << " stage)\n"
              << info_log(shader, glGetShaderiv, glGetShaderInfoLog) << '\n';
    glDeleteShader(shader);
    return 0;
}

// Mesa keeps the GLSL compiler's library of built-in functions, megabytes of heap, from the
// first compile on. A program is built rarely, a few at the start, and letting the compiler go
// before the first draws lets the driver's own work there reuse that memory; the pages freed in
// the middle of the heap are given back to the system, where they would otherwise stay.
void release_compiler() {
    glReleaseShaderCompiler();
    malloc_trim(0);
}

// The linked program of the two stages of `source`, or none after printing why not.
std::optional<GlObject> link_program(std::string_view source, std::string_view name) {
    const GLuint vertex = compile(GL_VERTEX_SHADER, source, name);
    const GLuint fragment = vertex ? compile(GL_FRAGMENT_SHADER, source, name) : 0;
    if (!fragment) {
        glDeleteShader(vertex);
        return std::nullopt;
    }
    GlObject program = GlObject::make(GlKind::Program);
    glAttachShader(program.name(), vertex);
    glAttachShader(program.name(), fragment);
    glLinkProgram(program.name());
    // The program keeps what it needs of the stages.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program.name(), GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return program;
    std::cerr << "failed to link shader " << name << '\n'
              << info_log(program.name(), glGetProgramiv, glGetProgramInfoLog) << '\n';
    return std::nullopt;
}

}  // namespace

std::optional<GlObject> build_program(std::string_view source, std::string_view name) {
    std::optional<GlObject> program = link_program(source, name);
    release_compiler();
    return program;
}

}  // namespace fw::gl
