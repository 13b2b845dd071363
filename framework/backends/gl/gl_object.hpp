#pragma once

#include <epoxy/gl.h>

#include <utility>

namespace fw::gl {

// What kind of GL object a name stands for, which decides how it is deleted.
enum class GlKind { Buffer, Texture, Sampler, VertexArray, Program, Framebuffer };

// Owns one GL object name and deletes it when dropped.
class GlObject {
public:
    GlObject() = default;
    // Takes ownership of `name` of `kind`.
    GlObject(GlKind kind, GLuint name) : kind_(kind), name_(name) {}
    GlObject(GlObject&& other) noexcept : kind_(other.kind_), name_(std::exchange(other.name_, 0)) {}
    GlObject& operator=(GlObject&& other) noexcept {
        if (this != &other) {
            reset();
            kind_ = other.kind_;
            name_ = std::exchange(other.name_, 0);
        }
        return *this;
    }
    GlObject(const GlObject&) = delete;
    GlObject& operator=(const GlObject&) = delete;
    ~GlObject() { reset(); }

    // The GL name; 0 for none.
    GLuint name() const { return name_; }

    // A new buffer, texture, sampler or vertex array.
    static GlObject make(GlKind kind);

private:
    void reset();

    GlKind kind_ = GlKind::Buffer;
    GLuint name_ = 0;
};

}  // namespace fw::gl
