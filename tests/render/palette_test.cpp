/*
 * Checks that a picture whose colours are replaced by indices into a palette (index_colours) draws
 * exactly like the same picture kept as plain colours, under both the Nearest and the Linear
 * filter. It also checks that the GPU palette table grows as indexed pictures arrive and hands
 * freed rows to new ones. Every check renders real frames through RenderApp and compares the
 * captured window pixels byte for byte.
 */
#include "framework/assets/palette.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/render/color.hpp"
#include "framework/render/gpu_images.hpp"
#include "framework/render/sprite.hpp"
#include "tests/render/render_app.hpp"

namespace fw::render_test {
namespace {

// A picture of 40 colours in stripes, large enough to be held as indices: a see-through
// border, a half see-through band, opaque elsewhere.
Image striped() {
    return make_image(320, 240, [](std::uint32_t x, std::uint32_t y) {
        // Diagonal stripes 8 texels wide and 6 tall cycle through 40 values; at x=16, y=12 the
        // stripe is 2+2=4. The largest stripe, 39, gives red 234 and green 55, so no channel
        // wraps.
        const auto stripe = static_cast<std::uint8_t>((x / 8 + y / 6) % 40);
        const bool border = x < 4 || y < 4 || x >= 316 || y >= 236;
        // The outer 4 texels are fully transparent, and rows above y=40 are half transparent, so
        // filtering across alpha edges is exercised.
        const auto alpha = static_cast<std::uint8_t>(border ? 0 : y < 40 ? 128 : 255);
        return Rgba{static_cast<std::uint8_t>(6 * stripe), static_cast<std::uint8_t>(250 - 5 * stripe), 90, alpha};
    });
}

// Under either filter, a picture held as indices looks as the same picture held as colours.
class Palettes : public RenderApp, public ::testing::WithParamInterface<gl::ImageFilter> {
protected:
    Palettes() : RenderApp(GetParam()) {}

    // Whether the texture of `image` is held as indices.
    bool held_as_indices(const Handle<Image>& image) {
        // No GpuImage yet (not uploaded) yields false rather than a dereference.
        const GpuImage* gpu = app.world().resource<GpuImages>()->get(image.id());
        // A texture is taken as indexed exactly when its view has a palette row.
        return gpu && gl::gl_texture(*gpu->texture_view).palette_row().has_value();
    }
};

TEST_P(Palettes, APictureHeldAsIndicesLooksAsItsColours) {
    Image indexed = striped();
    index_colours(indexed);
    // ASSERT, not EXPECT: if indexing refused the picture, every comparison below would test
    // nothing.
    ASSERT_TRUE(indexed.indexed());
    const Handle<Image> as_indices = images().add(std::move(indexed));
    const Handle<Image> as_colours = images().add(striped());
    // Something under both, so that a wrong alpha would show.
    const Handle<Image> under = images().add(make_image(2, 2, [](std::uint32_t x, std::uint32_t y) {
        return Rgba{static_cast<std::uint8_t>(200 * x), 40, static_cast<std::uint8_t>(200 * y), 255};
    }));
    // A full-window backdrop behind the sprites at z=-1.
    app.world().spawn(Sprite{.image = under, .custom_size = glm::vec2(1280.0f, 720.0f)}, Transform::from_xyz(0, 0, -1));
    // This frame uploads both pictures, so the storage checks below see their textures.
    frame();
    // Under Linear the renderer must keep the colour form, since filtering indices would blend
    // unrelated palette entries.
    EXPECT_EQ(held_as_indices(as_indices), GetParam() == gl::ImageFilter::Nearest)
        << "indices are drawn unfiltered only";
    EXPECT_FALSE(held_as_indices(as_colours));

    struct Case {
        const char* placing;
        bool flip_x, flip_y;
        float scale;
        Color tint;
    };
    const Case cases[] = {{"as it is", false, false, 1.0f, white},
                          {"mirrored both ways and tinted", true, true, 1.0f, Color{1.0f, 0.5f, 0.25f, 0.75f}},
                          {"stretched", false, false, 2.7f, white},
                          {"shrunk and mirrored top to bottom", false, true, 0.45f, white}};
    for (const Case& c : cases) {
        // Each capture holds only the backdrop and one sprite, because the sprite is despawned
        // right after its frame.
        const auto drawn = [&](const Handle<Image>& image) {
            const Entity sprite = app.world().spawn(Sprite{.image = image,
                                                           .color = c.tint,
                                                           .flip_x = c.flip_x,
                                                           .flip_y = c.flip_y,
                                                           .custom_size = glm::vec2(320.0f, 240.0f) * c.scale},
                                                    Transform::from_xyz(13.0f, -7.0f, 0.0f));
            const gl::FrameCapture::Frame shown = frame();
            app.world().despawn(sprite);
            return shown;
        };
        // The colour-held picture is drawn first and serves as the reference.
        const gl::FrameCapture::Frame expected = drawn(as_colours);
        const gl::FrameCapture::Frame shown = drawn(as_indices);
        // Exact byte equality, including under tint, flips and scaling.
        EXPECT_TRUE(shown.rgba == expected.rgba) << c.placing << ": " << first_difference(shown, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Filters, Palettes, ::testing::Values(gl::ImageFilter::Nearest, gl::ImageFilter::Linear),
                         [](const auto& info) {
                             // Readable test names in place of parameter indices.
                             return info.param == gl::ImageFilter::Nearest ? "Nearest" : "Linear";
                         });

using PaletteTable = RenderApp;

// The table grows while pictures keep their colours, and a freed picture's row is taken again.
TEST_F(PaletteTable, GrowsKeepingEveryPicturesColoursAndTakesFreedRowsAgain) {
    // Picture i is one flat colour; at i=19 that is red 190 and green 60, distinct for each i
    // below 20.
    const auto colour = [](const std::uint32_t i) {
        return Rgba{static_cast<std::uint8_t>(10 * i), static_cast<std::uint8_t>(250 - 10 * i), 40, 255};
    };
    const auto add_pictures = [&](const std::uint32_t count) {
        std::vector<Handle<Image>> pictures;
        for (std::uint32_t i = 0; i < count; ++i) {
            Image image = make_image(256, 256, [&](auto, auto) { return colour(i); });
            index_colours(image);
            pictures.push_back(images().add(std::move(image)));
        }
        return pictures;
    };
    const auto shown_alone = [&](const Handle<Image>& picture) {
        const Entity sprite = app.world().spawn(Sprite{.image = picture}, Transform{});
        const gl::FrameCapture::Frame shown = frame();
        app.world().despawn(sprite);
        // A default-sized sprite at the origin covers the window centre, pixel (640, 360) of the
        // 1280x720 window.
        return shown.at(640, 360);
    };
    const gl::PaletteTable& table = app.world().resource<gl::ImageUploads>()->palettes;

    std::vector<Handle<Image>> pictures = add_pictures(20);
    // Uploads all twenty so the table has rows for them.
    frame();
    const std::uint32_t rows = table.rows();
    EXPECT_GE(rows, 20u);
    // Samples across the set, so a row overwritten during growth would show as a wrong colour.
    for (const std::uint32_t i : {0u, 7u, 8u, 19u}) EXPECT_EQ(shown_alone(pictures[i]), colour(i)) << "picture " << i;

    // Dropping every handle frees the pictures; the frame lets their palette rows be released.
    pictures.clear();
    frame();
    pictures = add_pictures(20);
    frame();
    // The same row count means the twenty new pictures reused freed rows instead of growing the
    // table.
    EXPECT_EQ(table.rows(), rows) << "the freed rows were taken again";
    EXPECT_EQ(shown_alone(pictures[19]), colour(19));
}

}  // namespace
}  // namespace fw::render_test
