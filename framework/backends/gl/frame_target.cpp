/*
 * Keeps a `FrameTarget`'s GL storage matched to the window. `fit_target` either returns at once or
 * drops the old objects and, offscreen, builds one RGBA8 texture attached to one framebuffer;
 * `present_target` later blits that framebuffer into the window's default one. Any rebuild clears
 * `current`, so the frame after it cannot be drawn only where it changed.
 */
#include "framework/backends/gl/frame_target.hpp"

#include "framework/ecs/fail.hpp"

namespace fw::gl {

void fit_target(FrameTarget& target, const glm::uvec2 size, const bool in_back_buffer) {
    // The back buffer needs no objects of its own, so it counts as made; offscreen, only an
    // existing framebuffer name does.
    const bool made = in_back_buffer || target.framebuffer.name();
    if (made && target.size == size && target.in_back_buffer == in_back_buffer) return;
    // New or resized storage no longer holds the frame drawn before.
    target.current = false;
    target.size = size;
    target.in_back_buffer = in_back_buffer;
    // Assigning empty objects deletes the old GL names before new ones are made.
    target.framebuffer = {};
    target.texture = {};
    if (in_back_buffer) return;
    target.texture = GlObject::make(GlKind::Texture);
    glBindTexture(GL_TEXTURE_2D, target.texture.name());
    // Immutable storage of one level, so the texture is complete without any mipmap setting.
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
    glBindTexture(GL_TEXTURE_2D, 0);
    target.framebuffer = GlObject::make(GlKind::Framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer.name());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.texture.name(), 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        fail("OpenGL cannot draw into a picture of the window's size");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void present_target(const FrameTarget& target) {
    if (target.in_back_buffer) return;
    const auto width = static_cast<GLint>(target.size.x);
    const auto height = static_cast<GLint>(target.size.y);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.framebuffer.name());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Same rectangle on both sides: a one-to-one copy, where nearest filtering changes nothing.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Binding `GL_FRAMEBUFFER` sets both the read and the draw binding back to the window.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace fw::gl
