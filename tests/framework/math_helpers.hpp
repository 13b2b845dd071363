#pragma once

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace fw::test_math {

// Vectors compared to within single-precision rounding.
inline void expect_near(const glm::vec3 actual, const glm::vec3 expected, const float tolerance = 1e-5f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A rotation about the depth axis.
inline glm::quat about_z(const float angle) { return glm::angleAxis(angle, glm::vec3{0.0f, 0.0f, 1.0f}); }

}  // namespace fw::test_math
