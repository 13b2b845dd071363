#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <string_view>

#include "src/scene_manager/scene_manager.hpp"

namespace scene_manager {

// A nail that a string end snaps onto.
struct CableEndPoint {
    glm::vec2 point{};
    float radius = 0.0f;
};

// A string of lights whose two ends both lie loose, each to be hung on its nail.
struct LooseCable final : SceneElement {
    LooseCable(std::string_view cable_image, std::string_view end_image, std::uint64_t segments, float length,
               float width, CableEndPoint end_a, CableEndPoint end_b)
        : cable_image(cable_image),
          end_image(end_image),
          segments(segments),
          length(length),
          width(width),
          end_a(end_a),
          end_b(end_b) {}
    void spawn(std::vector<fw::Entity>& spawned, fw::Commands& commands, const fw::AssetServer& assets,
               fw::Assets<fw::Mesh>& meshes, fw::Assets<interactable::cable::CableMat>& materials,
               float z) const override;
    void preload(const fw::AssetServer& assets, std::vector<fw::Handle<fw::Image>>& preloaded) const override;

    std::string_view cable_image;
    std::string_view end_image;
    std::uint64_t segments;
    float length;
    float width;
    CableEndPoint end_a;
    CableEndPoint end_b;
};

// A string of lights whose first end is fixed at `anchor`; only the second end is placed.
struct PinnedCable final : SceneElement {
    PinnedCable(std::string_view cable_image, std::string_view end_image, std::uint64_t segments, float length,
                float width, glm::vec2 anchor, CableEndPoint end_b)
        : cable_image(cable_image),
          end_image(end_image),
          segments(segments),
          length(length),
          width(width),
          anchor(anchor),
          end_b(end_b) {}
    void spawn(std::vector<fw::Entity>& spawned, fw::Commands& commands, const fw::AssetServer& assets,
               fw::Assets<fw::Mesh>& meshes, fw::Assets<interactable::cable::CableMat>& materials,
               float z) const override;
    void preload(const fw::AssetServer& assets, std::vector<fw::Handle<fw::Image>>& preloaded) const override;

    std::string_view cable_image;
    std::string_view end_image;
    std::uint64_t segments;
    float length;
    float width;
    glm::vec2 anchor;
    CableEndPoint end_b;
};

}  // namespace scene_manager
