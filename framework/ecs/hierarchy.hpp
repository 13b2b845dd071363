#pragma once

#include <vector>

#include "framework/ecs/entity.hpp"

namespace fw {

// The entity's parent. Kept in step with the parent's `Children` by the world.
struct Parent {
    Entity entity;
};

// The entity's children, in the order they were given their parent.
struct Children {
    std::vector<Entity> entities;
};

}  // namespace fw
