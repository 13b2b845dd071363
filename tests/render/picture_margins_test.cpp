#include "framework/backends/gl/picture_margins.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/render/gpu_images.hpp"
#include "framework/render/sprite.hpp"
#include "tests/render/render_app.hpp"

namespace fw::render_test {
namespace {

// A picture of `width` x `height` that shows only within `shown`: every other texel is fully
// transparent, though not black, so that drawing one by mistake would show on what lies under.
Image shown_within(std::uint32_t width, std::uint32_t height, TexelRect shown) {
    return make_image(width, height, [&](std::uint32_t x, std::uint32_t y) {
        const bool inside = x >= shown.x0 && x < shown.x1 && y >= shown.y0 && y < shown.y1;
        if (!inside) return Rgba{250, 20, 200, 0};
        // Every texel of its own colour, one column half see-through.
        return Rgba{static_cast<std::uint8_t>(40 + 9 * x), static_cast<std::uint8_t>(30 + 7 * y), 90,
                    static_cast<std::uint8_t>(x == shown.x0 + 1 ? 128 : 255)};
    });
}

TEST(PictureMargins, OnlyLargeMarginsAreCutAndOneTexelIsKeptAroundWhatShows) {
    struct Case {
        const char* picture;
        std::uint32_t width, height;
        TexelRect shown;
        TexelRect kept;
    };
    const Case cases[] = {
        {"a small part in the middle", 64, 48, {40, 10, 48, 18}, {39, 9, 49, 19}},
        {"a part on two edges", 64, 48, {0, 30, 10, 48}, {0, 29, 11, 48}},
        {"one texel", 100, 100, {99, 0, 100, 1}, {98, 0, 100, 2}},
        {"margins too thin to cut", 64, 64, {2, 2, 62, 62}, {0, 0, 64, 64}},
        {"nothing hidden", 16, 8, {0, 0, 16, 8}, {0, 0, 16, 8}},
        {"nothing shown", 30, 20, {0, 0, 0, 0}, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gl::kept_texels(shown_within(c.width, c.height, c.shown)), c.kept) << c.picture;
    }
    Image short_of_pixels = shown_within(64, 48, {40, 10, 48, 18});
    short_of_pixels.pixels.resize(short_of_pixels.pixels.size() / 2);
    EXPECT_EQ(gl::kept_texels(short_of_pixels), (TexelRect{0, 0, 64, 48})) << "too few pixels";
}

using PictureMarginsOnScreen = RenderApp;

// A picture whose texture holds only the part of it that shows looks as that part would,
// drawn alone where it lies in the picture: placed, mirrored and stretched.
TEST_F(PictureMarginsOnScreen, APictureCutToWhatShowsLooksAsWhatShowsDrawnAlone) {
    const TexelRect shown{40, 10, 48, 18};
    const Handle<Image> whole = images().add(shown_within(64, 48, shown));
    const Handle<Image> part = images().add(make_image(8, 8, [&](std::uint32_t x, std::uint32_t y) {
        return Rgba{static_cast<std::uint8_t>(40 + 9 * (x + 40)), static_cast<std::uint8_t>(30 + 7 * (y + 10)), 90,
                    static_cast<std::uint8_t>(x == 1 ? 128 : 255)};
    }));
    // Something under both, so that a margin drawn by mistake would show.
    const Handle<Image> under = images().add(make_image(1, 1, [](std::uint32_t, std::uint32_t) {
        return Rgba{20, 120, 40, 255};
    }));
    app.world().spawn(Sprite{.image = under, .custom_size = glm::vec2(1280.0f, 720.0f)}, Transform::from_xyz(0, 0, -1));
    frame();
    ASSERT_EQ(app.world().resource<GpuImages>()->get(whole.id())->held, (TexelRect{39, 9, 49, 19}));

    struct Case {
        const char* placing;
        bool flip_x, flip_y;
        float scale;
    };
    const Case cases[] = {{"as it is", false, false, 1.0f},
                          {"mirrored both ways", true, true, 1.0f},
                          {"mirrored left to right and stretched", true, false, 3.0f}};
    for (const Case& c : cases) {
        // The part's centre lies (12, 10) right of and above the picture's, mirrored with it.
        const glm::vec2 offset = glm::vec2(c.flip_x ? -12.0f : 12.0f, c.flip_y ? -10.0f : 10.0f) * c.scale;
        const Entity drawn = app.world().spawn(Sprite{.image = whole,
                                                      .flip_x = c.flip_x,
                                                      .flip_y = c.flip_y,
                                                      .custom_size = glm::vec2(64.0f, 48.0f) * c.scale},
                                               Transform::from_xyz(-100.0f, 30.0f, 0.0f));
        const gl::FrameCapture::Frame cut = frame();
        app.world().despawn(drawn);
        const Entity alone = app.world().spawn(
            Sprite{.image = part, .flip_x = c.flip_x, .flip_y = c.flip_y, .custom_size = glm::vec2(8.0f) * c.scale},
            Transform::from_xyz(-100.0f + offset.x, 30.0f + offset.y, 0.0f));
        const gl::FrameCapture::Frame expected = frame();
        app.world().despawn(alone);
        EXPECT_TRUE(cut.rgba == expected.rgba) << c.placing << ": " << first_difference(cut, expected);
    }
}

}  // namespace
}  // namespace fw::render_test
