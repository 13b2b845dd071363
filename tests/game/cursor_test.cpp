/*
 * Tests the engine's cursor handling, driven by `EnginePlugin` with a window and input plugins.
 * `Mouse::position` is the window's physical cursor divided by the scale factor in effect,
 * measured from the window centre with y pointing up, and then passed through the `Camera2d`
 * transform. `delta` is the change from the previous frame's position. A cursor outside the
 * window, or a missing camera, holds both values; with the cursor outside, `delta` is zero. Each
 * pre-update copies `Mouse::icon` to the primary window's icon, and the update stops with a
 * message unless exactly one primary window exists.
 */
#include "src/engine/cursor.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <optional>
#include <string>

#include "framework/app/app.hpp"
#include "framework/input/input_plugin.hpp"
#include "framework/window/window_plugin.hpp"
#include "src/engine/engine_plugin.hpp"
#include "src/engine/input_handler.hpp"

namespace engine {

namespace {

class CursorPosition : public ::testing::Test {
protected:
    CursorPosition() {
        app.add_plugins(fw::WindowPlugin("Cursor test"), fw::InputPlugin{}, EnginePlugin{});
        app.insert_resource(input_handler::InputMap{});
    }

    // `single()` aborts unless exactly one entity matches, as the death tests at the end show.
    fw::Window& window() { return fw::Query<fw::Window, fw::With<fw::PrimaryWindow>>(app.world()).single(); }
    Mouse& mouse() { return *app.world().resource<Mouse>(); }

    // A frame with the window cursor at `physical` (none: not over the window).
    const Mouse& frame_at(const std::optional<glm::dvec2> physical) {
        window().cursor_position = physical;
        app.update(fw::seconds(0.016));
        // Returns the live resource, so the next frame overwrites what the caller holds; copy the
        // value to keep it.
        return mouse();
    }

    fw::App app;
};

void expect_near(const glm::vec2 actual, const glm::vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
}

// One frame after another on a 1280 x 720 window at scale 1, starting with the first.
TEST_F(CursorPosition, FollowsTheCursorInsideTheWindowAndHoldsStillOutsideIt) {
    app.world().spawn(fw::Camera2d{});
    struct Step {
        std::optional<glm::dvec2> cursor;
        glm::vec2 position;
        glm::vec2 delta;
    };
    // At scale 1 the position is (x - 640, 360 - y). For example, (0, 0) gives (-640, 360), and
    // the delta from (100, 0) is (-740, 360).
    const Step steps[] = {
        // The first frame measures from (0, 0).
        {std::nullopt, {100, 0}, {100, 0}},
        {std::nullopt, {100, 0}, {0, 0}},
        {glm::dvec2(0, 0), {-640, 360}, {-740, 360}},
        {glm::dvec2(1279, 719), {639, -359}, {1279, -719}},
        // The right and bottom edges are outside.
        {glm::dvec2(1280, 100), {639, -359}, {0, 0}},
        {glm::dvec2(100, 720), {639, -359}, {0, 0}},
        {glm::dvec2(-0.5, 100), {639, -359}, {0, 0}},
        // Back inside: the whole jump from where it left.
        {glm::dvec2(640, 360), {0, 0}, {-639, 359}},
        {glm::dvec2(1279.5, 0.25), {639.5, 359.75}, {639.5, 359.75}},
        {glm::dvec2(1279.5, 0.25), {639.5, 359.75}, {0, 0}},
    };
    // Steps run in order on one app, so each delta depends on the step before it.
    for (const Step& step : steps) {
        const Mouse& after = frame_at(step.cursor);
        SCOPED_TRACE(step.cursor ? "cursor at " + std::to_string(step.cursor->x) + ", " + std::to_string(step.cursor->y)
                                 : std::string("no cursor"));
        expect_near(after.position, step.position, "position");
        expect_near(after.delta, step.delta, "delta");
    }
}

TEST_F(CursorPosition, DividesByTheScaleFactorInEffect) {
    app.world().spawn(fw::Camera2d{});
    struct Case {
        std::uint32_t width;
        std::uint32_t height;
        double reported;
        std::optional<double> override_factor;
        glm::dvec2 cursor;
        glm::vec2 position;
    };
    // For example, 2560 x 1440 at scale 2 is 1280 x 720 logical, so (2559, 1439) / 2 gives (639.5,
    // -359.5). When an override is set it wins over the reported factor. At 1.25, (1599, 899)
    // gives (639.2, -359.2).
    const Case cases[] = {
        {2560, 1440, 2.0, std::nullopt, {1280, 720}, {0, 0}},
        {2560, 1440, 2.0, std::nullopt, {0, 0}, {-640, 360}},
        {2560, 1440, 2.0, std::nullopt, {2559, 1439}, {639.5, -359.5}},
        {2560, 1440, 1.0, 2.0, {2559, 1439}, {639.5, -359.5}},
        {1280, 720, 2.0, 1.0, {0, 0}, {-640, 360}},
        {1600, 900, 1.25, std::nullopt, {1599, 899}, {639.2f, -359.2f}},
    };
    for (const Case& c : cases) {
        fw::Window& w = window();
        w.physical_width = c.width;
        w.physical_height = c.height;
        w.scale_factor = c.reported;
        w.scale_factor_override = c.override_factor;
        expect_near(frame_at(c.cursor).position, c.position, "position");
    }
}

// The camera's transform applies scale, then rotation, then translation.
TEST_F(CursorPosition, GoesThroughTheCamerasTransform) {
    const fw::Entity camera = app.world().spawn(fw::Camera2d{});
    const glm::quat quarter_turn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    struct Case {
        fw::Transform transform;
        glm::dvec2 cursor;
        glm::vec2 position;
    };
    // The combined case: (-640, 360) scaled to (-1280, 720), turned a quarter to (-720, -1280),
    // then moved by (50, 20) gives (-670, -1260).
    const Case cases[] = {
        {fw::Transform::from_xyz(50, 20, 0), {0, 0}, {-590, 380}},
        {fw::Transform::from_xyz(50, 20, 0), {640, 360}, {50, 20}},
        {{.scale = {2, 2, 1}}, {0, 0}, {-1280, 720}},
        {{.scale = {2, 2, 1}}, {960, 540}, {640, -360}},
        {{.translation = {50, 20, 0}, .rotation = quarter_turn, .scale = {2, 2, 1}}, {0, 0}, {-670, -1260}},
    };
    for (const Case& c : cases) {
        *app.world().get<fw::Transform>(camera) = c.transform;
        expect_near(frame_at(c.cursor).position, c.position, "position");
    }
}

TEST_F(CursorPosition, WithoutACameraKeepsPositionAndDeltaButStillShowsTheIcon) {
    const fw::Entity camera = app.world().spawn(fw::Camera2d{});
    // Copied, because `frame_at` returns the live resource.
    const Mouse seen = frame_at(glm::dvec2(0, 0));
    ASSERT_EQ(seen.delta, glm::vec2(-640, 360));
    app.world().despawn(camera);
    // Set on `Mouse` directly; the copy to the window still runs without a camera.
    mouse().icon = fw::CursorIcon::Grabbing;
    const Mouse& after = frame_at(glm::dvec2(640, 360));
    EXPECT_EQ(after.position, seen.position);
    EXPECT_EQ(after.delta, seen.delta);
    EXPECT_EQ(window().cursor_icon, fw::CursorIcon::Grabbing);
}

void point_at_items(fw::ResMut<Mouse> mouse) { mouse->icon = fw::CursorIcon::Pointer; }

// A shape chosen in the update schedule reaches the window at the next frame's pre-update.
TEST_F(CursorPosition, HandsTheChosenIconToTheWindowFromTheNextFrameOn) {
    app.world().spawn(fw::Camera2d{});
    app.add_systems(fw::Update, point_at_items);
    // On the first frame the pre-update copy runs before `point_at_items`, so the window still
    // shows the default icon.
    frame_at(std::nullopt);
    EXPECT_EQ(window().cursor_icon, fw::CursorIcon::Default);
    frame_at(std::nullopt);
    EXPECT_EQ(window().cursor_icon, fw::CursorIcon::Pointer);
    // Whatever else writes the window's icon is overruled every frame.
    window().cursor_icon = fw::CursorIcon::Grabbing;
    frame_at(std::nullopt);
    EXPECT_EQ(window().cursor_icon, fw::CursorIcon::Pointer);
}

using CursorPositionDeathTest = CursorPosition;

TEST_F(CursorPositionDeathTest, NeedsExactlyOnePrimaryWindow) {
    // A second primary window, beside the one the fixture's plugins provide and which `window()`
    // finds in the other tests.
    app.world().spawn(fw::Window{}, fw::PrimaryWindow{});
    EXPECT_DEATH(app.update(fw::seconds(0.016)), "expected exactly one .*Window.*found several");
}

TEST(CursorPositionNoWindowDeathTest, NeedsAPrimaryWindow) {
    fw::App app;
    // No window plugin here, so no primary window exists.
    app.add_plugins(fw::InputPlugin{}, EnginePlugin{});
    app.insert_resource(input_handler::InputMap{});
    EXPECT_DEATH(app.update(fw::seconds(0.016)), "expected exactly one .*Window.*found none");
}

}  // namespace

}  // namespace engine
