#pragma once

#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "framework/assets/font.hpp"
#include "framework/assets/handle.hpp"
#include "framework/core/transform.hpp"
#include "framework/core/visibility.hpp"
#include "framework/ecs/required.hpp"
#include "framework/render/color.hpp"

namespace fw {

// A run of text in one font, size and colour.
struct TextSection {
    std::string value{};  // UTF-8; "\n" breaks the line
    Handle<Font> font{};
    float font_size = 16.0f;  // logical pixels: also the height of a line
    Color color = white;
};

// How the lines of a block sit against one another.
enum class TextAlignment { Left, Center };

// Component: a block of text. The sections flow one after another; each line is as tall
// as the largest font size of the text. With `bounds`, lines wrap at word boundaries to
// the bounds' width and lines below their height are left out. On its own the block is
// drawn in the world, its centre on the entity's position; with a `ScreenPosition` it is
// drawn on the screen instead, over the world.
struct Text {
    std::vector<TextSection> sections{};
    TextAlignment alignment = TextAlignment::Left;
    std::optional<glm::vec2> bounds{};  // logical pixels
};

// Component: places a `Text` on the screen by the distances, in logical pixels, of the
// block's edges from the window's edges. Where neither edge of an axis is given, the block
// sits at the left or top.
struct ScreenPosition {
    std::optional<float> left{};
    std::optional<float> right{};
    std::optional<float> top{};
    std::optional<float> bottom{};
};

}  // namespace fw

// A text is placed and can be hidden.
template <>
struct fw::RequiredComponents<fw::Text> {
    using type = std::tuple<Transform, Visibility>;
};
