#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <unordered_map>
#include <utility>

#include "framework/assets/handle.hpp"
#include "framework/assets/image.hpp"
#include "framework/render/render_device.hpp"

namespace fw {

// Where sampling a picture gives fully opaque colours alone: texture coordinates in texels
// from its top-left corner, strictly between `min` and `max`; nowhere when that is empty.
struct OpaqueReach {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    friend bool operator==(const OpaqueReach&, const OpaqueReach&) = default;
};

// A picture that the backend has uploaded, with the sampler it is drawn with. The texture may
// hold only the part of the picture that shows (`held`), its fully transparent margins left
// off; a sprite is drawn over that part alone. A material samples the texture as it is, in
// colours, whatever form the backend keeps it in.
struct GpuImage {
    TextureView texture_view{};
    Sampler sampler{};
    glm::uvec2 size{0};
    TexelRect held{};      // the texels of the picture that the texture holds
    OpaqueReach opaque{};  // through `sampler`
};

// Resource: the pictures on the GPU, by asset; the backend adds them once loaded and drops
// them with their asset.
class GpuImages {
public:
    // The uploaded form of `image`, or nullptr while it has none.
    const GpuImage* get(AssetId<Image> image) const {
        const auto found = images_.find(image.value);
        return found == images_.end() ? nullptr : &found->second;
    }

    // Sets the uploaded form of `image`.
    void set(AssetId<Image> image, GpuImage gpu) { images_[image.value] = std::move(gpu); }
    // Forgets the uploaded form of `image`, which frees it unless a bind group still holds it.
    void erase(AssetId<Image> image) { images_.erase(image.value); }

private:
    std::unordered_map<std::uint64_t, GpuImage> images_;
};

}  // namespace fw
