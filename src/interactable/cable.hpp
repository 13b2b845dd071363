#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

#include "framework/assets/handle.hpp"
#include "framework/assets/image.hpp"
#include "framework/ecs/entity.hpp"

namespace interactable::cable {

// Component: a string that sags as a parabola between two anchors; on its mesh entity.
struct PhysicsCable {
    std::uint64_t segments = 0;  // the number of points of the strip
    glm::vec2 anchor_a{};
    glm::vec2 anchor_b{};
    float length = 0.0f;  // sets the depth of the sag
};

// Component: an end item that drives one anchor of a sagging cable.
struct PhysicsCableEnd {
    fw::Entity cable_entity{};
    bool is_a = false;  // drives `anchor_a`, else `anchor_b`
};

// Component: a rope: a chain of points pulled along by one of its two ends.
struct Cable {
    std::vector<glm::vec2> points{};  // from the start end to the other end, world coordinates
    float segment_length = 0.0f;
};

// Component: an end item of a rope.
struct CableEnd {
    fw::Entity cable_entity{};
    bool is_start = false;  // attached to the first point, else to the last
};

// Material asset: a strip of `width` through `points`, textured by `texture`.
struct CableMat {
    fw::Handle<fw::Image> texture{};
    std::vector<glm::vec2> points{};
    float width = 0.0f;
};

}  // namespace interactable::cable
