#include <gtest/gtest.h>

#include "examples/render_example.hpp"
#include "framework/assets/asset_server.hpp"
#include "tests/render/render_app.hpp"

namespace fw::render_test {
namespace {

// The example's scene on the real renderer with the real assets.
class RenderExample : public test_support::GlCheckedTest {
protected:
    RenderExample() {
        add_renderer(app, default_assets_root());
        example::add_render_example(app);
    }

    // A frame once the font and the ribbon's shader have arrived.
    gl::FrameCapture::Frame loaded_frame() {
        capture_frame(app);
        app.world().resource<AssetServer>()->wait_idle();
        capture_frame(app);
        return capture_frame(app);
    }

    App app;
};

bool warm_red(Rgba p) { return p[0] > 180 && p[1] < 80 && p[2] < 80; }
bool light_green(Rgba p) { return p[1] > 180 && p[0] < 120 && p[2] < 120; }
bool lit(Rgba p) { return p[0] > 200 || p[1] > 200 || p[2] > 200; }

TEST_F(RenderExample, ShowsTheOrnamentTheTitleInTwoColoursAndTheRibbon) {
    const auto frame = loaded_frame();
    // The ornament: 24 texels scaled by 4 around its position; its middle is red.
    const std::uint32_t x = static_cast<std::uint32_t>(640.0f + example::ornament_position.x);
    const std::uint32_t y = static_cast<std::uint32_t>(360.0f - example::ornament_position.y);
    EXPECT_TRUE(warm_red(frame.at(x, y + 8)));

    // The title: a green section right of a red one, on the line around its position.
    const auto green = ink_box(frame, light_green);
    ASSERT_GE(green[0], 0);
    const int title_row = 360 - static_cast<int>(example::title_y);
    EXPECT_LE(green[1], title_row);
    EXPECT_GE(green[3], title_row);
    int first_red = -1;
    for (int column = 400; column < green[0] && first_red < 0; ++column) {
        for (int row = green[1]; row <= green[3]; ++row) {
            if (warm_red(frame.at(static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(row))))
                first_red = column;
        }
    }
    EXPECT_GE(first_red, 0) << "no red section before the green one";

    // The ribbon: lights along its sag below the middle, in the band it sways in.
    const int top = 360 - static_cast<int>(example::ribbon_y) - 30;
    int lights = 0;
    for (int row = top; row < top + 120; ++row) {
        for (int column = 240; column < 1040; ++column) {
            lights += lit(frame.at(static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(row)));
        }
    }
    EXPECT_GT(lights, 500) << "no ribbon under the middle of the window";
}

}  // namespace
}  // namespace fw::render_test
