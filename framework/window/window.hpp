#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <optional>
#include <string>

#include "framework/window/cursor_icon.hpp"

namespace fw {

// Component: a window. The backend keeps the size, scale factor and cursor position up to
// date; the game sets the cursor icon.
struct Window {
    std::string title{};
    std::uint32_t physical_width = 1280;  // whole pixels
    std::uint32_t physical_height = 720;
    double scale_factor = 1.0;                      // physical pixels per logical pixel, as the system reports it
    std::optional<double> scale_factor_override{};  // takes the place of `scale_factor` when set
    // Physical pixels from the top-left corner; none while the cursor is outside.
    std::optional<glm::dvec2> cursor_position{};
    CursorIcon cursor_icon = CursorIcon::Default;

    // The override where one is set, else the reported factor.
    double effective_scale_factor() const;
    // The physical size divided by the factor in effect.
    glm::dvec2 logical_size() const;
    // Whether a physical position lies inside: 0 <= x < width and 0 <= y < height.
    bool contains(glm::dvec2 physical) const;
    // Whether the window has no pixels to draw on, as while it is minimised.
    bool is_empty() const { return physical_width == 0 || physical_height == 0; }
};

// Component marker: the window the game runs in.
struct PrimaryWindow {};

}  // namespace fw
