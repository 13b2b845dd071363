/*
 * Checks that adding WindowPlugin to an App yields one entity marked PrimaryWindow whose Window
 * carries the given or default title and the default size, scale and cursor state, then checks
 * Window's scale-factor override and its point containment rule on a standalone Window.
 */
#include <gtest/gtest.h>

#include <glm/vec2.hpp>

#include "framework/app/app.hpp"
#include "framework/ecs/query.hpp"
#include "framework/window/window.hpp"
#include "framework/window/window_plugin.hpp"

namespace fw::window_primary_test {

TEST(WindowPlugin, SpawnsOnePrimaryWindowOf1280By720AtScale1) {
    App app;
    app.add_plugins(WindowPlugin("Test"));
    app.update(seconds(0.016));

    Query<Entity, const Window, With<PrimaryWindow>> primary(app.world());
    const auto [entity, window] = primary.single();
    // The unfiltered query must hand back a pointer to the very component the filtered query
    // found, so both read the entity's one Window.
    EXPECT_EQ(Query<const Window>(app.world()).get(entity), &window);
    EXPECT_EQ(window.title, "Test");
    EXPECT_EQ(window.physical_width, 1280u);
    EXPECT_EQ(window.physical_height, 720u);
    EXPECT_EQ(window.scale_factor, 1.0);
    EXPECT_FALSE(window.scale_factor_override.has_value());
    EXPECT_FALSE(window.cursor_position.has_value());
    EXPECT_EQ(window.cursor_icon, CursorIcon::Default);
    // Logical size is physical size divided by the scale factor, here 1280 / 1 and 720 / 1.
    EXPECT_EQ(window.logical_size(), glm::dvec2(1280.0, 720.0));
}

// The framework does not name its window after any one program.
TEST(WindowPlugin, TitlesTheWindowNeutrallyUnlessGivenATitle) {
    App app;
    app.add_plugins(WindowPlugin{});
    // No update is run here, so the window is expected to exist as soon as the plugin is added.
    const Window& window = Query<const Window, With<PrimaryWindow>>(app.world()).single();
    EXPECT_EQ(window.title, "fw");
}

TEST(Window, TheOverrideTakesThePlaceOfTheReportedScaleFactor) {
    // 2560 by 1440 physical pixels at scale 2 gives 1280 by 720 logical, as the next checks
    // expect.
    Window window{.physical_width = 2560, .physical_height = 1440, .scale_factor = 2.0};
    EXPECT_EQ(window.effective_scale_factor(), 2.0);
    EXPECT_EQ(window.logical_size(), glm::dvec2(1280.0, 720.0));

    window.scale_factor_override = 1.0;
    EXPECT_EQ(window.effective_scale_factor(), 1.0);
    EXPECT_EQ(window.logical_size(), glm::dvec2(2560.0, 1440.0));

    window.scale_factor_override = 4.0;
    // An override of 4 divides the physical size, 2560 / 4 = 640 and 1440 / 4 = 360, ignoring the
    // reported 2.
    EXPECT_EQ(window.logical_size(), glm::dvec2(640.0, 360.0));
}

// The right and bottom edges lie outside, as does anything beyond them.
TEST(Window, ContainsPositionsFromTheTopLeftUpToButNotOnTheFarEdges) {
    const Window window;
    struct Case {
        glm::dvec2 position;
        bool inside;
    };
    // The default window spans 1280 by 720, so 1279.99 is inside while exactly 1280 or 720, and
    // any negative coordinate, lies outside.
    const Case cases[] = {
        {{0.0, 0.0}, true},       {{1279.0, 719.0}, true}, {{1279.99, 719.99}, true}, {{640.5, 360.5}, true},
        {{1280.0, 100.0}, false}, {{100.0, 720.0}, false}, {{1280.0, 720.0}, false},  {{-0.01, 10.0}, false},
        {{10.0, -0.01}, false},   {{5000.0, 10.0}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(window.contains(c.position), c.inside) << c.position.x << ", " << c.position.y;
    }
}

}  // namespace fw::window_primary_test
