#pragma once

#include <glm/vec2.hpp>
#include <optional>
#include <tuple>

#include "framework/assets/handle.hpp"
#include "framework/assets/image.hpp"
#include "framework/core/transform.hpp"
#include "framework/core/visibility.hpp"
#include "framework/ecs/required.hpp"
#include "framework/render/color.hpp"

namespace fw {

// Component: a picture drawn centred on the entity's position, one texel per world unit
// unless a size is given. The tint multiplies every texel.
struct Sprite {
    Handle<Image> image{};
    Color color = white;
    bool flip_x = false;  // mirrored left to right
    bool flip_y = false;  // mirrored top to bottom
    std::optional<glm::vec2> custom_size{};
};

}  // namespace fw

// A sprite is placed and can be hidden.
template <>
struct fw::RequiredComponents<fw::Sprite> {
    using type = std::tuple<Transform, Visibility>;
};
