/*
 * Checks Transform, made of translation, rotation quaternion and scale, and GlobalTransform, made
 * of a 4x4 matrix, for agreement between transform_point, matrix() and GlobalTransform::from, and
 * for composing a parent with a child through mul. Rotated results are compared with expect_near
 * because float rotations leave small errors.
 */
#include "framework/core/transform.hpp"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>
#include <vector>

#include "tests/framework/math_helpers.hpp"

namespace fw {
namespace {

using test_math::about_z;
using test_math::expect_near;

// The point gets w = 1 so the matrix's translation column is applied, then the w component is
// dropped.
glm::vec3 through_matrix(const glm::mat4& m, const glm::vec3 p) { return glm::vec3{m * glm::vec4{p, 1.0f}}; }

TEST(Transform, DefaultsToTheIdentity) {
    const Transform t;
    EXPECT_EQ(t.matrix(), glm::mat4{1.0f});
    EXPECT_EQ(t.transform_point(glm::vec3{3.0f, -2.0f, 7.0f}), (glm::vec3{3.0f, -2.0f, 7.0f}));
    EXPECT_EQ(GlobalTransform{}.matrix, glm::mat4{1.0f});
}

TEST(Transform, FromTranslationOnlyMoves) {
    for (const Transform& t :
         {Transform::from_xyz(1.0f, 2.0f, 3.0f), Transform::from_translation(glm::vec3{1.0f, 2.0f, 3.0f})}) {
        EXPECT_EQ(t.translation, (glm::vec3{1.0f, 2.0f, 3.0f}));
        // glm's quaternion constructor takes w first, so (1, 0, 0, 0) is the identity rotation.
        EXPECT_EQ(t.rotation, (glm::quat{1.0f, 0.0f, 0.0f, 0.0f}));
        EXPECT_EQ(t.scale, glm::vec3{1.0f});
        EXPECT_EQ(t.transform_point(glm::vec3{1.0f}), (glm::vec3{2.0f, 3.0f, 4.0f}));
    }
}

// Scale, then rotation, then translation; the matrix must agree with transform_point.
TEST(Transform, ScalesThenRotatesThenTranslates) {
    struct Case {
        Transform transform;
        glm::vec3 point;
        glm::vec3 expected;
    };
    Transform uniform = Transform::from_xyz(1.0f, 2.0f, 3.0f);
    uniform.rotation = about_z(glm::half_pi<float>());
    uniform.scale = glm::vec3{2.0f};
    // Unequal scale axes tell scale-then-rotate from rotate-then-scale.
    Transform uneven;
    uneven.rotation = about_z(glm::half_pi<float>());
    uneven.scale = glm::vec3{2.0f, 3.0f, 1.0f};
    uneven.translation = glm::vec3{10.0f, 0.0f, -1.0f};

    // For uniform, (1, 0, 0) scales to (2, 0, 0), turns a quarter about z to (0, 2, 0) and moves
    // to (1, 4, 3); for uneven, (1, 1, 0) scales to (2, 3, 0), turns to (-3, 2, 0) and moves to
    // (7, 2, -1), whereas rotating first would give (8, 3, -1).
    const std::vector<Case> cases{
        {uniform, glm::vec3{1.0f, 0.0f, 0.0f}, glm::vec3{1.0f, 4.0f, 3.0f}},
        {uniform, glm::vec3{0.0f, 0.0f, 0.0f}, glm::vec3{1.0f, 2.0f, 3.0f}},
        {uniform, glm::vec3{0.0f, 1.0f, 1.0f}, glm::vec3{-1.0f, 2.0f, 5.0f}},
        {uneven, glm::vec3{1.0f, 1.0f, 0.0f}, glm::vec3{7.0f, 2.0f, -1.0f}},
        {uneven, glm::vec3{0.0f, 0.0f, 4.0f}, glm::vec3{10.0f, 0.0f, 3.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "point (" << c.point.x << ", " << c.point.y << ", " << c.point.z << ")");
        expect_near(c.transform.transform_point(c.point), c.expected);
        expect_near(through_matrix(c.transform.matrix(), c.point), c.expected);
        expect_near(GlobalTransform::from(c.transform).transform_point(c.point), c.expected);
    }
}

TEST(GlobalTransform, TranslationIsTheLastColumn) {
    GlobalTransform global;
    // glm matrices are indexed by column, so index 3 is the translation column.
    global.matrix[3] = glm::vec4{4.0f, 5.0f, 6.0f, 1.0f};
    EXPECT_EQ(global.translation(), (glm::vec3{4.0f, 5.0f, 6.0f}));

    Transform t = Transform::from_xyz(-1.0f, 0.5f, 9.0f);
    t.rotation = about_z(1.0f);
    t.scale = glm::vec3{3.0f};
    // Rotation and scale act only on the upper 3x3 part, so the composed matrix's translation
    // equals the local translation exactly up to float error.
    expect_near(GlobalTransform::from(t).translation(), t.translation);
}

// The child's offset is taken in the parent's rotated frame: parent * child.
TEST(GlobalTransform, MulAppliesTheChildInsideTheParent) {
    Transform parent_local = Transform::from_xyz(10.0f, 0.0f, 0.0f);
    parent_local.rotation = about_z(glm::half_pi<float>());
    const GlobalTransform parent = GlobalTransform::from(parent_local);

    // The parent's quarter turn maps the child offset (1, 0, 0) to (0, 1, 0), added to the
    // parent's (10, 0, 0).
    const GlobalTransform child = parent.mul(Transform::from_xyz(1.0f, 0.0f, 0.0f));
    expect_near(child.translation(), glm::vec3{10.0f, 1.0f, 0.0f});

    // A rotated grandchild turns by both rotations before its own offset.
    Transform turned = Transform::from_xyz(0.0f, 2.0f, 0.0f);
    turned.rotation = about_z(glm::half_pi<float>());
    const GlobalTransform grandchild = child.mul(turned);
    // The offset (0, 2, 0) under the child's inherited quarter turn becomes (-2, 0, 0), giving (8,
    // 1, 0); the point (1, 0, 0) then turns by both quarter turns to (-1, 0, 0), giving (7, 1, 0).
    expect_near(grandchild.translation(), glm::vec3{8.0f, 1.0f, 0.0f});
    expect_near(grandchild.transform_point(glm::vec3{1.0f, 0.0f, 0.0f}), glm::vec3{7.0f, 1.0f, 0.0f});
}

TEST(GlobalTransform, MulScalesTheChildOffsetByTheParent) {
    Transform parent_local = Transform::from_xyz(0.0f, 0.0f, 5.0f);
    parent_local.scale = glm::vec3{2.0f};
    const GlobalTransform child = GlobalTransform::from(parent_local).mul(Transform::from_xyz(1.0f, 1.0f, 1.0f));
    // The parent's scale of 2 doubles the child offset (1, 1, 1) before the parent's (0, 0, 5) is
    // added.
    expect_near(child.translation(), glm::vec3{2.0f, 2.0f, 7.0f});
}

}  // namespace
}  // namespace fw
