#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace fw {

// What a binding of a bind group holds.
enum class BindingKind { ReadOnlyStorageBuffer, UniformBuffer, Texture, Sampler };

// The shader stages that see a binding.
struct ShaderStages {
    bool vertex = false;
    bool fragment = false;
    bool compute = false;

    friend bool operator==(const ShaderStages&, const ShaderStages&) = default;
};

// One binding of a layout.
struct BindGroupLayoutEntry {
    std::uint32_t binding = 0;
    BindingKind kind = BindingKind::UniformBuffer;
    std::uint64_t min_binding_size = 0;  // bytes, for buffers
    ShaderStages visibility{};

    friend bool operator==(const BindGroupLayoutEntry&, const BindGroupLayoutEntry&) = default;
};

// The bindings that a material's shader declares.
struct BindGroupLayout {
    std::string label{};
    std::vector<BindGroupLayoutEntry> entries{};
};

// What a buffer is used for.
struct BufferUsages {
    bool storage = false;
    bool uniform = false;
    bool copy_dst = false;

    friend bool operator==(const BufferUsages&, const BufferUsages&) = default;
};

// A buffer on the GPU; the backend frees it with the last reference.
class GpuBuffer {
public:
    virtual ~GpuBuffer() = default;
    // Its size in bytes.
    virtual std::size_t size() const = 0;
    // What it holds, read back from the GPU.
    virtual std::vector<std::byte> read() const = 0;
    // What it was made for.
    virtual BufferUsages usages() const = 0;
};

// A picture on the GPU, as a shader samples it.
class GpuTexture {
public:
    virtual ~GpuTexture() = default;
};

// How a shader samples a picture.
class GpuSampler {
public:
    virtual ~GpuSampler() = default;
};

using Buffer = std::shared_ptr<const GpuBuffer>;
using TextureView = std::shared_ptr<const GpuTexture>;
using Sampler = std::shared_ptr<const GpuSampler>;

// One resource bound at a binding.
struct BindGroupEntry {
    std::uint32_t binding = 0;
    std::variant<Buffer, TextureView, Sampler> resource{};

    // The same binding of the very same resource.
    friend bool operator==(const BindGroupEntry&, const BindGroupEntry&) = default;
};

// The resources of one material at the bindings of its layout; they live as long as it does.
struct BindGroup {
    std::string label{};
    std::vector<BindGroupEntry> entries{};

    // The buffer at `binding`, or nullptr.
    const GpuBuffer* buffer(std::uint32_t binding) const;

    // The same resources at the same bindings.
    friend bool operator==(const BindGroup&, const BindGroup&) = default;
};

// What a backend makes on the GPU.
class GpuFactory {
public:
    virtual ~GpuFactory() = default;
    // A buffer holding `bytes`.
    virtual Buffer create_buffer(std::span<const std::byte> bytes, BufferUsages usages) = 0;
};

// Resource: makes GPU resources for materials. The backend supplies the factory.
class RenderDevice {
public:
    // A device making its resources through `factory`.
    explicit RenderDevice(std::unique_ptr<GpuFactory> factory) : factory_(std::move(factory)) {}

    // A buffer holding `bytes`; the label only names it. Buffers never change, so a buffer
    // asked for again with the same bytes and usages, while the first one lives, is that one.
    Buffer create_buffer(std::span<const std::byte> bytes, BufferUsages usages, std::string_view label = {});
    // A layout of these entries.
    BindGroupLayout create_bind_group_layout(std::string_view label, std::vector<BindGroupLayoutEntry> entries) const;
    // A bind group on `layout`; stops the program if an entry is missing, of the wrong kind
    // or smaller than the layout's minimum, as a material that does so is broken.
    BindGroup create_bind_group(std::string_view label, const BindGroupLayout& layout,
                                std::vector<BindGroupEntry> entries) const;

private:
    // A buffer made before, with what it holds.
    struct MadeBuffer {
        std::weak_ptr<const GpuBuffer> buffer;
        std::vector<std::byte> bytes;
        BufferUsages usages;
    };

    std::unique_ptr<GpuFactory> factory_;
    std::unordered_multimap<std::size_t, MadeBuffer> made_;  // by a hash of the bytes
    std::size_t sweep_at_ = 64;                              // dead entries are dropped as the map grows
};

}  // namespace fw
