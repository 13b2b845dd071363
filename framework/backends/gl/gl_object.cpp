/*
 * Creates and deletes GL names by kind. `make` calls the generator for the kind and stops the
 * program if GL gives back 0; `reset` calls the matching delete and zeroes the name, so a later
 * reset, the destructor or a moved-from object deletes nothing twice.
 */
#include "framework/backends/gl/gl_object.hpp"

#include "framework/ecs/fail.hpp"

namespace fw::gl {

GlObject GlObject::make(GlKind kind) {
    GLuint name = 0;
    switch (kind) {
        case GlKind::Buffer:
            glGenBuffers(1, &name);
            break;
        case GlKind::Texture:
            glGenTextures(1, &name);
            break;
        case GlKind::Sampler:
            glGenSamplers(1, &name);
            break;
        case GlKind::VertexArray:
            glGenVertexArrays(1, &name);
            break;
        case GlKind::Program:
            // Programs are created by a call that returns their name, unlike the other kinds.
            name = glCreateProgram();
            break;
        case GlKind::Framebuffer:
            glGenFramebuffers(1, &name);
            break;
    }
    // 0 means none, so a failed creation would otherwise pass for an empty object.
    if (name == 0) fail("OpenGL could not make an object");
    return GlObject(kind, name);
}

void GlObject::reset() {
    // An empty or moved-from object has nothing to delete.
    if (name_ == 0) return;
    switch (kind_) {
        case GlKind::Buffer:
            glDeleteBuffers(1, &name_);
            break;
        case GlKind::Texture:
            glDeleteTextures(1, &name_);
            break;
        case GlKind::Sampler:
            glDeleteSamplers(1, &name_);
            break;
        case GlKind::VertexArray:
            glDeleteVertexArrays(1, &name_);
            break;
        case GlKind::Program:
            glDeleteProgram(name_);
            break;
        case GlKind::Framebuffer:
            glDeleteFramebuffers(1, &name_);
            break;
    }
    name_ = 0;
}

}  // namespace fw::gl
