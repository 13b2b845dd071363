#pragma once

#include <tuple>

#include "framework/ecs/required.hpp"

namespace fw {

// Component: whether the entity is shown, or follows its parent.
enum class Visibility { Inherited, Hidden, Visible };

// Component: whether the entity is shown this frame, written by visibility propagation.
struct ComputedVisibility {
    bool visible = true;
};

}  // namespace fw

// Every entity with a Visibility gets the value that drawing reads.
template <>
struct fw::RequiredComponents<fw::Visibility> {
    using type = std::tuple<ComputedVisibility>;
};
