/*
 * Wraps GL buffers, textures and samplers behind the renderer's device interfaces, each owning a
 * `GlObject` so that its name is deleted with it. Every write binds its target, writes and binds 0
 * again, and pixel-store settings changed for an upload are set back to GL's defaults afterwards.
 * A texture holds RGBA8 colours, R8 palette indices whose palette row lives in a shared
 * `PaletteTable`, or R8 coverage read through a swizzle; `colours_name` turns indices into a
 * colour copy only when asked. The free functions at the end downcast interface objects and stop
 * the program on another backend's.
 */
#include "framework/backends/gl/gl_device.hpp"

#include <cstddef>
#include <iostream>
#include <memory>
#include <utility>

#include "framework/assets/palette.hpp"
#include "framework/ecs/fail.hpp"

namespace fw::gl {

GlBuffer::GlBuffer(std::span<const std::byte> bytes, BufferUsages usages)
    : buffer_(GlObject::make(GlKind::Buffer)), size_(bytes.size()), usages_(usages) {
    // The copy-write binding point is used so that the vertex and index buffer bindings are left
    // untouched.
    glBindBuffer(GL_COPY_WRITE_BUFFER, buffer_.name());
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(bytes.size()), bytes.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
}

std::vector<std::byte> GlBuffer::read() const {
    // Sized from the byte count kept at construction, so a read returns exactly what was uploaded.
    std::vector<std::byte> bytes(size_);
    glBindBuffer(GL_COPY_READ_BUFFER, buffer_.name());
    glGetBufferSubData(GL_COPY_READ_BUFFER, 0, static_cast<GLsizeiptr>(size_), bytes.data());
    glBindBuffer(GL_COPY_READ_BUFFER, 0);
    return bytes;
}

std::uint32_t max_texture_size() {
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return static_cast<std::uint32_t>(size);
}

bool GlTexture::upload(const Image& image, const std::optional<TexelRect> held, PaletteTable* const palettes) {
    if (!image.has_texels()) {
        std::cerr << "a picture of " << image.width << " x " << image.height << " needs "
                  << std::size_t{image.width} * image.height * 4 << " bytes of pixels but has " << image.pixels.size()
                  << "; it is not drawn\n";
        return false;
    }
    if (const std::uint32_t most = max_texture_size(); image.width > most || image.height > most) {
        std::cerr << "a picture of " << image.width << " x " << image.height << " is larger than the " << most
                  << " texels a side that the driver takes; it is not drawn\n";
        return false;
    }
    // Indices are read texel by texel: a picture that is filtered goes up as its colours.
    const bool as_indices = palettes && image.pixels.empty();
    std::vector<std::uint8_t> colours;
    if (!as_indices && image.pixels.empty()) colours = rgba_pixels(image);
    const std::uint8_t* const texels = as_indices        ? image.indices.data()
                                       : colours.empty() ? image.pixels.data()
                                                         : colours.data();
    const std::size_t texel_bytes = as_indices ? 1 : 4;
    // Example: an image 100 texels wide with `held` from (10, 2) starts at texel 2 × 100 + 10 =
    // 210, that is byte 840 for RGBA or byte 210 for indices.
    const TexelRect part = held.value_or(TexelRect{0, 0, image.width, image.height});
    const glm::uvec2 size{part.x1 - part.x0, part.y1 - part.y0};
    glBindTexture(GL_TEXTURE_2D, texture_.name());
    // Index rows are one byte a texel, so a row of any width may end off a four-byte boundary.
    glPixelStorei(GL_UNPACK_ALIGNMENT, as_indices ? 1 : 4);
    // Rows are stepped by the whole picture's width, so only the held part's columns are read from
    // each.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(image.width));
    const std::size_t first = std::size_t{part.y0} * image.width + part.x0;
    glTexImage2D(GL_TEXTURE_2D, 0, as_indices ? GL_R8 : GL_RGBA8, static_cast<GLsizei>(size.x),
                 static_cast<GLsizei>(size.y), 0, as_indices ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE,
                 texels + first * texel_bytes);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // One level only: without this the texture would wait for mipmaps that never come.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    // Set only once the upload succeeded; an upload as colours drops any palette row held before.
    palette_ = as_indices ? palettes->add(image.palette) : nullptr;
    return true;
}

GLuint GlTexture::colours_name() const {
    if (!palette_) return texture_.name();
    // The colour copy is made once and then reused.
    if (colours_.name() != 0) return colours_.name();
    // Read back from the GPU: the picture's own indices were freed once it held them.
    GLint width = 0;
    GLint height = 0;
    glBindTexture(GL_TEXTURE_2D, texture_.name());
    // The size comes from the GPU, since `held` may have uploaded only part of the picture.
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    Image indexed{static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), {}};
    indexed.indices.resize(std::size_t{indexed.width} * indexed.height);
    indexed.palette = palette_->colours();
    // Packing at one byte lets rows of any width fill `indices` without gaps.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RED, GL_UNSIGNED_BYTE, indexed.indices.data());
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    colours_ = GlObject::make(GlKind::Texture);
    glBindTexture(GL_TEXTURE_2D, colours_.name());
    // `rgba_pixels` looks each index up in the palette copied in above.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba_pixels(indexed).data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    return colours_.name();
}

void GlTexture::resize_coverage(const std::uint32_t width, const std::uint32_t rows, const std::uint32_t kept) {
    // A texture cannot grow in place: the kept rows move to a new one on the GPU.
    GlObject grown = GlObject::make(GlKind::Texture);
    glBindTexture(GL_TEXTURE_2D, grown.name());
    // A null pointer allocates the texels without writing them.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, static_cast<GLsizei>(width), static_cast<GLsizei>(rows), 0, GL_RED,
                 GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    // A quarter of the memory of white RGBA texels, read the same.
    const GLint white_with_coverage[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, white_with_coverage);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (kept > 0) {
        // Copies the first `kept` rows on the GPU; with none kept there is nothing to copy.
        glCopyImageSubData(texture_.name(), GL_TEXTURE_2D, 0, 0, 0, 0, grown.name(), GL_TEXTURE_2D, 0, 0, 0, 0,
                           static_cast<GLsizei>(width), static_cast<GLsizei>(kept), 1);
    }
    // The move assignment deletes the old texture.
    texture_ = std::move(grown);
}

void GlTexture::write_coverage(const std::uint32_t width, const std::uint32_t first,
                               const std::span<const std::uint8_t> coverage) {
    // Whole rows only: with `width` 64 and 200 bytes, 3 rows are written and the last 8 bytes are
    // not.
    const std::size_t rows = coverage.size() / width;
    if (rows == 0) return;
    glBindTexture(GL_TEXTURE_2D, texture_.name());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, static_cast<GLint>(first), static_cast<GLsizei>(width),
                    static_cast<GLsizei>(rows), GL_RED, GL_UNSIGNED_BYTE, coverage.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glBindTexture(GL_TEXTURE_2D, 0);
}

GlSampler::GlSampler(ImageFilter filter) : sampler_(GlObject::make(GlKind::Sampler)) {
    // The same filter for shrinking and enlarging; no mipmap filter, as every texture here has one
    // level.
    const GLint gl_filter = filter == ImageFilter::Nearest ? GL_NEAREST : GL_LINEAR;
    glSamplerParameteri(sampler_.name(), GL_TEXTURE_MIN_FILTER, gl_filter);
    glSamplerParameteri(sampler_.name(), GL_TEXTURE_MAG_FILTER, gl_filter);
    // Clamping keeps edge texels from blending with the opposite edge.
    glSamplerParameteri(sampler_.name(), GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler_.name(), GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

Buffer GlFactory::create_buffer(std::span<const std::byte> bytes, BufferUsages usages) {
    return std::make_shared<const GlBuffer>(bytes, usages);
}

const GlTexture& gl_texture(const GpuTexture& texture) {
    // `dynamic_cast` gives null for an object of another backend, which stops the program.
    const auto* gl = dynamic_cast<const GlTexture*>(&texture);
    if (!gl) fail("a texture from another renderer reached the GL renderer");
    return *gl;
}

GLuint sampler_name(const GpuSampler& sampler) {
    const auto* gl = dynamic_cast<const GlSampler*>(&sampler);
    if (!gl) fail("a sampler from another renderer reached the GL renderer");
    return gl->name();
}

GLuint buffer_name(const GpuBuffer& buffer) {
    const auto* gl = dynamic_cast<const GlBuffer*>(&buffer);
    if (!gl) fail("a buffer from another renderer reached the GL renderer");
    return gl->name();
}

}  // namespace fw::gl
