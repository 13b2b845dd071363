/*
 * Shares GPU buffers by their contents and checks bind groups against their layouts.
 * `create_buffer` hashes the bytes, returns a living buffer recorded with equal bytes and usages,
 * and otherwise has the factory make one and records it by weak reference. `create_bind_group`
 * needs as many entries as the layout has bindings, with a fitting entry found for each binding,
 * and stops the program otherwise.
 */
#include "framework/render/render_device.hpp"

#include <algorithm>
#include <functional>
#include <string_view>

#include "framework/ecs/fail.hpp"

namespace fw {

namespace {

// Whether `resource` is what a binding of `kind` takes.
bool fits(const BindGroupEntry& entry, const BindGroupLayoutEntry& layout) {
    // Buffer kinds need a non-null buffer of at least `min_binding_size` bytes whose usages carry
    // the matching flag. Texture and sampler kinds need only a non-null resource of the matching
    // alternative.
    switch (layout.kind) {
        case BindingKind::ReadOnlyStorageBuffer:
        case BindingKind::UniformBuffer: {
            const Buffer* buffer = std::get_if<Buffer>(&entry.resource);
            if (!buffer || !*buffer || (*buffer)->size() < layout.min_binding_size) return false;
            const BufferUsages usages = (*buffer)->usages();
            return layout.kind == BindingKind::UniformBuffer ? usages.uniform : usages.storage;
        }
        case BindingKind::Texture: {
            const TextureView* view = std::get_if<TextureView>(&entry.resource);
            return view && *view;
        }
        case BindingKind::Sampler: {
            const Sampler* sampler = std::get_if<Sampler>(&entry.resource);
            return sampler && *sampler;
        }
    }
    // Reached only for a `kind` value outside the enumerators.
    return false;
}

}  // namespace

// The first entry with the binding decides: if it holds a texture or sampler, the result is
// nullptr and no later entry is tried.
const GpuBuffer* BindGroup::buffer(std::uint32_t binding) const {
    for (const BindGroupEntry& entry : entries) {
        if (entry.binding != binding) continue;
        const Buffer* buffer = std::get_if<Buffer>(&entry.resource);
        return buffer ? buffer->get() : nullptr;
    }
    return nullptr;
}

Buffer RenderDevice::create_buffer(std::span<const std::byte> bytes, BufferUsages usages, std::string_view) {
    // The raw bytes are hashed as if they were characters; records that collide are told apart by
    // the byte and usage comparison below.
    const std::size_t hash =
        std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    const auto [first, last] = made_.equal_range(hash);
    for (auto made = first; made != last; ++made) {
        if (made->second.usages != usages || !std::ranges::equal(made->second.bytes, bytes)) continue;
        // A record whose buffer has been freed is skipped, so a fresh buffer is made and recorded
        // beside it until the next sweep.
        if (Buffer kept = made->second.buffer.lock()) return kept;
    }
    Buffer buffer = factory_->create_buffer(bytes, usages);
    made_.emplace(hash, MadeBuffer{buffer, {bytes.begin(), bytes.end()}, usages});
    // Worked example: at 64 records with 50 still alive, the next sweep happens at 100; with 10
    // alive, it stays at 64, the floor.
    if (made_.size() >= sweep_at_) {
        std::erase_if(made_, [](const auto& made) { return made.second.buffer.expired(); });
        sweep_at_ = std::max<std::size_t>(64, made_.size() * 2);
    }
    return buffer;
}

BindGroupLayout RenderDevice::create_bind_group_layout(std::string_view label,
                                                       std::vector<BindGroupLayoutEntry> entries) const {
    return BindGroupLayout{std::string(label), std::move(entries)};
}

BindGroup RenderDevice::create_bind_group(std::string_view label, const BindGroupLayout& layout,
                                          std::vector<BindGroupEntry> entries) const {
    // Equal counts plus a match for every binding reject any extra entry; a missing binding is
    // caught by the loop below.
    if (entries.size() != layout.entries.size()) {
        fail("bind group `" + std::string(label) + "` does not match the bindings of layout `" + layout.label + "`");
    }
    for (const BindGroupLayoutEntry& wanted : layout.entries) {
        const auto entry = std::find_if(entries.begin(), entries.end(),
                                        [&](const BindGroupEntry& e) { return e.binding == wanted.binding; });
        if (entry == entries.end() || !fits(*entry, wanted)) {
            fail("bind group `" + std::string(label) + "` has no fitting resource at binding " +
                 std::to_string(wanted.binding) + " of layout `" + layout.label + "`");
        }
    }
    return BindGroup{std::string(label), std::move(entries)};
}

}  // namespace fw
