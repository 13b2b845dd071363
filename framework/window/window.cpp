/*
 * Scale factor choice, logical size and a bounds test for a window.
 */
#include "framework/window/window.hpp"

namespace fw {

double Window::effective_scale_factor() const { return scale_factor_override.value_or(scale_factor); }

glm::dvec2 Window::logical_size() const {
    const double scale = effective_scale_factor();
    // Worked example: a 1280 by 720 window with an override of 2.0 is 640 by 360 logical pixels.
    return {physical_width / scale, physical_height / scale};
}

bool Window::contains(const glm::dvec2 physical) const {
    // The upper bounds are strict, so 1279.5 is inside a 1280-wide window but 1280 is not.
    return physical.x >= 0.0 && physical.y >= 0.0 && physical.x < physical_width && physical.y < physical_height;
}

}  // namespace fw
