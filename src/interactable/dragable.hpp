#pragma once

#include <glm/vec2.hpp>
#include <optional>

#include "framework/ecs/entity.hpp"

namespace interactable::dragable {

// Component: the item can be picked and dragged. `half_size` is half the width and height
// of its hit box, centred on its world position, neither rotated nor scaled with it.
struct Dragable {
    glm::vec2 half_size{};
};

// Resource: the item under the cursor or being held, and whether it is held.
struct Selected {
    std::optional<fw::Entity> entity{};
    bool holding = false;
};

}  // namespace interactable::dragable
