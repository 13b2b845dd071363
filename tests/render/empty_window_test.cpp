/*
 * Checks that a window whose drawable is 0 x 0 draws nothing. A red sprite and a screen text are
 * drawn once. The drawable is then set to 0 x 0 for three updates, with a capture requested each
 * time. No frame may appear and the draw list must have no view projection. Restoring the size
 * draws the red sprite again.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "framework/ecs/query.hpp"
#include "framework/render/draw_list.hpp"
#include "framework/render/sprite.hpp"
#include "framework/render/text.hpp"
#include "framework/window/window.hpp"
#include "tests/render/render_app.hpp"

namespace fw::render_test {
namespace {

using EmptyWindow = RenderApp;

// A minimised window: its drawable is 0 x 0 and it keeps its scale factor, as the SDL backend
// reports it. Nothing is drawn until it has pixels again.
TEST_F(EmptyWindow, DrawsNothingUntilTheWindowIsRestored) {
    constexpr Rgba red{255, 0, 0, 255};
    const Handle<Font> font = load_now<Font>("GeistMono-Regular.otf");
    app.world().spawn(Sprite{.image = images().add(make_image(40, 40, [](auto, auto) { return red; }))}, Transform{});
    app.world().spawn(Text{{TextSection{"Paused", font, 20.0f}}}, ScreenPosition{.left = 10.0f, .top = 10.0f});
    Window& window = Query<Window, With<PrimaryWindow>>(app.world()).single();
    // The 40 x 40 sprite at the origin covers the centre pixel, so red there proves the first
    // frame drew.
    ASSERT_EQ(frame().at(640, 360), red);

    window.physical_width = 0;
    window.physical_height = 0;
    gl::FrameCapture& capture = *app.world().resource<gl::FrameCapture>();
    for (int i = 0; i < 3; ++i) {
        // A capture is requested before every update, so a missing frame means nothing was drawn,
        // not that nothing was asked for.
        capture.requested = true;
        app.update(std::chrono::milliseconds(16));
        app.render();
        EXPECT_FALSE(capture.frame.has_value()) << "a frame was drawn into an empty window";
        EXPECT_FALSE(app.world().resource<DrawList>()->view_projection.has_value());
    }

    window.physical_width = 1280;
    window.physical_height = 720;
    const auto restored = frame();
    EXPECT_EQ(restored.width, 1280u);
    EXPECT_EQ(restored.at(640, 360), red);
}

}  // namespace
}  // namespace fw::render_test
