#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "framework/assets/image.hpp"
#include "framework/backends/gl/gl_object.hpp"
#include "framework/backends/gl/palettes.hpp"
#include "framework/render/gpu_images.hpp"
#include "framework/render/render_device.hpp"

namespace fw::gl {

// A buffer object.
class GlBuffer final : public GpuBuffer {
public:
    // A buffer holding `bytes`.
    GlBuffer(std::span<const std::byte> bytes, BufferUsages usages);

    std::size_t size() const override { return size_; }
    std::vector<std::byte> read() const override;
    BufferUsages usages() const override { return usages_; }

    // Its GL name.
    GLuint name() const { return buffer_.name(); }

private:
    GlObject buffer_;
    std::size_t size_ = 0;
    BufferUsages usages_{};
};

// The widest and tallest texture that the driver takes.
std::uint32_t max_texture_size();

// A 2D texture: an RGBA8 picture; a picture as one byte a texel, an index into its row of a
// palette table; or one byte of coverage a texel read as white with that alpha.
class GlTexture final : public GpuTexture {
public:
    // A texture with no picture yet.
    GlTexture() : texture_(GlObject::make(GlKind::Texture)) {}

    // Uploads the `held` texels of `image` anew (the whole picture unless given), which may
    // change the size: as indices, with the palette added to `palettes`, if the image is
    // indexed and `palettes` is given, and as RGBA otherwise. False, after printing one line,
    // for fewer texels than its size needs (the driver would read past them) or a size larger
    // than the driver takes.
    bool upload(const Image& image, std::optional<TexelRect> held = std::nullopt, PaletteTable* palettes = nullptr);
    // Makes the texture `width` x `rows` coverage texels, keeping its first `kept` rows; the
    // rest are left to `write_coverage`.
    void resize_coverage(std::uint32_t width, std::uint32_t rows, std::uint32_t kept);
    // Writes `coverage`, rows of `width` texels, into the texture from row `first` down.
    void write_coverage(std::uint32_t width, std::uint32_t first, std::span<const std::uint8_t> coverage);
    // Its GL name.
    GLuint name() const { return texture_.name(); }
    // The row of the palette table that colours its indices; none for colours or coverage.
    std::optional<std::uint32_t> palette_row() const {
        return palette_ ? std::optional(palette_->row()) : std::nullopt;
    }
    // The GL name of a texture that a shader of its own samples as this one's colours: this
    // one's, or for indices a copy in colours, made on first use.
    GLuint colours_name() const;

private:
    GlObject texture_;
    std::shared_ptr<const PaletteRow> palette_{};
    mutable GlObject colours_{};
};

// How pictures are filtered when drawn larger or smaller than they are.
enum class ImageFilter { Nearest, Linear };

// A sampler object that clamps at the edges.
class GlSampler final : public GpuSampler {
public:
    // A sampler filtering with `filter`, without mipmaps.
    explicit GlSampler(ImageFilter filter);

    // Its GL name.
    GLuint name() const { return sampler_.name(); }

private:
    GlObject sampler_;
};

// Makes the GPU resources of materials as GL objects.
class GlFactory final : public GpuFactory {
public:
    Buffer create_buffer(std::span<const std::byte> bytes, BufferUsages usages) override;
};

// The GL texture behind a texture view, the GL sampler behind a sampler, the GL buffer
// behind a buffer; each stops the program if the object came from another backend.
const GlTexture& gl_texture(const GpuTexture& texture);
GLuint sampler_name(const GpuSampler& sampler);
GLuint buffer_name(const GpuBuffer& buffer);

}  // namespace fw::gl
