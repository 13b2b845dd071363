#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/render/color.hpp"
#include "framework/render/redraw.hpp"
#include "framework/render/sprite.hpp"
#include "framework/render/text.hpp"
#include "tests/render/render_app.hpp"

namespace fw::render_test {
namespace {

// Stacks of opaque and see-through pictures, drawn where opaque ones hide what lies under
// them, under either filter. Whatever a frame leaves out must be hidden: drawn over a window
// of another colour it looks the same, byte for byte, and a pixel that was left out wrongly
// keeps that colour.
class HiddenPixels : public RenderApp, public ::testing::WithParamInterface<gl::ImageFilter> {
protected:
    HiddenPixels() : RenderApp(GetParam()) {}

    // The frame drawn whole over a window that showed `colour` alone, everywhere.
    gl::FrameCapture::Frame drawn_over(const Rgba colour) {
        const Handle<Image> plain = images().add(make_image(2, 2, [&](auto, auto) { return colour; }));
        const Entity cover = app.world().spawn(Sprite{.image = plain, .custom_size = glm::vec2(1400.0f, 800.0f)},
                                               Transform::from_xyz(0.0f, 0.0f, 100.0f));
        const gl::FrameCapture::Frame covered = frame();
        EXPECT_EQ(covered.at(3, 3), colour) << "the window was covered";
        app.world().despawn(cover);
        app.world().resource<Redraw>()->requested = true;
        return frame();
    }

    // Expects `shown` to be what the world looks like drawn over any other picture.
    void expect_hidden_only(const gl::FrameCapture::Frame& shown, const std::string& what) {
        const gl::FrameCapture::Frame over_magenta = drawn_over({255, 0, 255, 255});
        const gl::FrameCapture::Frame over_lime = drawn_over({0, 255, 0, 255});
        EXPECT_TRUE(over_magenta.rgba == over_lime.rgba) << what << ": " << first_difference(over_magenta, over_lime);
        EXPECT_TRUE(shown.rgba == over_lime.rgba) << what << ", as drawn: " << first_difference(shown, over_lime);
    }
};

// A card of 12 x 6 texels, no two alike: see-through corners, a half see-through right
// column, opaque elsewhere.
Image card() {
    return make_image(12, 6, [](std::uint32_t x, std::uint32_t y) {
        const bool corner = (x == 0 || x == 11) && (y == 0 || y == 5);
        const auto alpha = static_cast<std::uint8_t>(corner ? 0 : x == 11 ? 128 : 255);
        return Rgba{static_cast<std::uint8_t>(20 * x), static_cast<std::uint8_t>(40 * y), 200, alpha};
    });
}

TEST_P(HiddenPixels, StacksOfOpaqueCardsLookAsIfAllWereDrawn) {
    const Handle<Image> cards = images().add(card());
    const Handle<Image> glass = images().add(make_image(8, 8, [](std::uint32_t x, auto) {
        return Rgba{30, 200, 60, static_cast<std::uint8_t>(x < 4 ? 128 : 40)};
    }));
    const Handle<Image> solid = images().add(make_image(4, 4, [](std::uint32_t x, std::uint32_t y) {
        return Rgba{static_cast<std::uint8_t>(60 * x), 90, static_cast<std::uint8_t>(60 * y), 255};
    }));
    const Handle<Font> font = load_now<Font>("GeistMono-Regular.otf");
    World& world = app.world();
    world.resource<ClearColor>()->color = Color{0.3f, 0.1f, 0.2f, 1.0f};
    const auto sprite = [&](const Handle<Image>& image, glm::vec2 size, glm::vec3 at, Color tint = white,
                            bool flip_x = false, bool flip_y = false) {
        return world.spawn(
            Sprite{.image = image, .color = tint, .flip_x = flip_x, .flip_y = flip_y, .custom_size = size},
            Transform::from_xyz(at.x, at.y, at.z));
    };
    sprite(glass, {500.0f, 300.0f}, {0.0f, 0.0f, 0.0f});
    // Cards stacked on one spot, then shifted by fractions of a pixel, scaled, flipped and tinted.
    for (int i = 0; i < 6; ++i) sprite(cards, {240.0f, 120.0f}, {-100.0f, 20.0f, 1.0f + 0.1f * static_cast<float>(i)});
    sprite(cards, {240.0f, 120.0f}, {-96.5f, 23.25f, 2.0f}, white, true);
    sprite(cards, {241.3f, 119.6f}, {-90.75f, 17.5f, 2.1f}, Color{0.6f, 0.9f, 0.4f, 1.0f}, false, true);
    sprite(cards, {36.0f, 18.0f}, {-150.0f, 40.0f, 2.2f});
    sprite(cards, {240.0f, 120.0f}, {40.0f, -60.0f, 2.3f}, Color{1.0f, 1.0f, 1.0f, 0.5f});
    const Entity top = sprite(cards, {240.0f, 120.0f}, {-60.0f, -10.0f, 3.0f});
    sprite(glass, {80.0f, 60.0f}, {-60.0f, -10.0f, 3.5f});
    sprite(solid, {40.0f, 40.0f}, {58.0f, 49.0f, 3.6f});
    world.spawn(Text{.sections = {TextSection{"hidden or not", font, 24.0f, black}}},
                Transform::from_xyz(-60.0f, -10.0f, 3.2f));
    world.resource<AssetServer>()->wait_idle();

    const gl::FrameCapture::Frame shown = frame();
    // Nearest sampling shows the texels themselves: there the top card shows texel (1, 5).
    if (GetParam() == gl::ImageFilter::Nearest) {
        const auto [x, y] = pixel_of(-150.0f, -50.0f);
        EXPECT_EQ(shown.at(x, y), (Rgba{20, 200, 200, 255}));
    }
    expect_hidden_only(shown, "drawn whole");

    // Dragged about, the top card is drawn again only where it was and is.
    for (const glm::vec3 step : {glm::vec3(3.0f, 2.0f, 0.0f), glm::vec3(-3.0f, -2.0f, 0.0f),
                                 glm::vec3(0.5f, 0.0f, 0.0f), glm::vec3(40.0f, 31.25f, 0.0f)}) {
        world.get<Transform>(top)->translation += step;
        const gl::FrameCapture::Frame moved = frame();
        EXPECT_LT(redrawn_pixels(app), std::int64_t{1280} * 720 / 4);
        expect_hidden_only(moved, "the top card moved");
    }

    // Cards changed in code get holes: what they hide is found again from their new pixels.
    Image& changed = *images().get_mut(cards);
    changed = card();
    for (std::uint32_t x = 3; x < 9; ++x) changed.pixels[(std::size_t{2} * 12 + x) * 4 + 3] = 0;
    expect_hidden_only(frame(), "the cards got holes");
}

INSTANTIATE_TEST_SUITE_P(Filters, HiddenPixels, ::testing::Values(gl::ImageFilter::Nearest, gl::ImageFilter::Linear),
                         [](const auto& info) {
                             return std::string(info.param == gl::ImageFilter::Nearest ? "Nearest" : "Linear");
                         });

}  // namespace
}  // namespace fw::render_test
