#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <unordered_map>
#include <utility>

#include "framework/assets/handle.hpp"
#include "framework/assets/image.hpp"
#include "framework/render/render_device.hpp"

namespace fw {

// A rectangle of a picture's texels, from the top-left: from `min` up to, not including, `max`.
struct TexelRect {
    glm::uvec2 min{0};
    glm::uvec2 max{0};

    // How many texels it holds.
    std::uint64_t area() const { return std::uint64_t{max.x - min.x} * (max.y - min.y); }

    friend bool operator==(const TexelRect&, const TexelRect&) = default;
};

// A picture that the backend has uploaded, with the sampler it is drawn with. The texture may
// hold only the part of the picture that shows (`held`), its fully transparent margins left
// off; a sprite is drawn over that part alone. A material samples the texture as it is.
struct GpuImage {
    TextureView texture_view{};
    Sampler sampler{};
    glm::uvec2 size{0};
    TexelRect held{};  // the texels of the picture that the texture holds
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
