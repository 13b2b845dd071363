/*
 * Checks what the GL renderer puts on screen for sprites, read back pixel by pixel. Each test
 * builds pictures in memory or as PNG files, spawns sprites on the RenderApp fixture and calls
 * frame(), which runs one update and draw and returns the pixels. World points are turned into
 * screen pixels with pixel_of, and the expected colours are compared byte for byte. Renderer
 * resources are read straight after a frame: the quad pipeline's draw-call count, the GPU image
 * store and the asset store. Printed errors are caught from stderr.
 */
#include "framework/render/sprite.hpp"

#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <png.h>

#include <sstream>
#include <string>
#include <vector>

#include "framework/render/color.hpp"
#include "framework/render/gpu_images.hpp"
#include "tests/framework/asset_test_fixture.hpp"
#include "tests/render/render_app.hpp"

namespace fw::render_test {
namespace {

// All four are fully opaque and use only 0 or 255 per channel, so an exact comparison with a
// read-back pixel cannot be upset by rounding.
constexpr Rgba red{255, 0, 0, 255};
constexpr Rgba green{0, 255, 0, 255};
constexpr Rgba blue{0, 0, 255, 255};
constexpr Rgba yellow{255, 255, 0, 255};

// Four quadrants: red top-left, green top-right, blue bottom-left, yellow bottom-right.
Image quadrants(std::uint32_t size) {
    // The halves split at size / 2, and a texel with x or y equal to that value goes right or
    // bottom. With size 40, x 0..19 is left and 20..39 is right; with an odd size 5 the right half
    // gets three columns.
    return make_image(size, size, [size](std::uint32_t x, std::uint32_t y) {
        const bool right = x >= size / 2, bottom = y >= size / 2;
        return bottom ? (right ? yellow : blue) : (right ? green : red);
    });
}

using SpriteTest = RenderApp;

TEST_F(SpriteTest, ClearColourReachesTheScreenAsItsSrgbValue) {
    // 0.215 × 255 = 54.8, which rounds to the 55 expected in every colour channel below.
    app.insert_resource(ClearColor{{0.215f, 0.215f, 0.215f, 1.0f}});
    const auto frame = this->frame();
    EXPECT_EQ(frame.width, 1280u);
    EXPECT_EQ(frame.height, 720u);
    // Both corners and the centre of the 1280 x 720 frame are checked. Alpha is copied from the
    // pixel itself, so only the colour channels are compared.
    for (const auto [x, y] : {std::array<std::uint32_t, 2>{0, 0}, {640, 360}, {1279, 719}}) {
        EXPECT_EQ(frame.at(x, y), (Rgba{55, 55, 55, frame.at(x, y)[3]})) << x << ", " << y;
    }
}

TEST_F(SpriteTest, SpriteTexelsLandAtItsWorldPosition) {
    const Handle<Image> picture = images().add(quadrants(40));
    app.world().spawn(Sprite{.image = picture}, Transform::from_xyz(100.0f, 50.0f, 0.0f));
    const auto frame = this->frame();
    // The picture spans x 80..120 and y 30..70 in the world.
    const auto at = [&](float x, float y) {
        // The .5 offsets put each world point on a pixel centre. For example, (80.5, 69.5) maps to
        // pixel (720, 290).
        const auto [px, py] = pixel_of(x, y);
        return frame.at(px, py);
    };
    EXPECT_EQ(at(80.5f, 69.5f), red);
    // 99.5 and 100.5 sit on either side of the picture's vertical middle at x = 100, so the
    // red-to-green step must fall exactly there.
    EXPECT_EQ(at(99.5f, 50.5f), red);
    EXPECT_EQ(at(100.5f, 50.5f), green);
    EXPECT_EQ(at(119.5f, 69.5f), green);
    EXPECT_EQ(at(80.5f, 30.5f), blue);
    EXPECT_EQ(at(119.5f, 30.5f), yellow);
    // Just outside the picture the clear colour shows.
    const ClearColor clear;
    // The expected background is the default ClearColor rounded to bytes with + 0.5, because the
    // frame holds bytes and the clear colour holds floats.
    const Rgba background{static_cast<std::uint8_t>(clear.color.r * 255.0f + 0.5f),
                          static_cast<std::uint8_t>(clear.color.g * 255.0f + 0.5f),
                          static_cast<std::uint8_t>(clear.color.b * 255.0f + 0.5f), 255};
    // Each point lies half a pixel outside one edge of the 80..120 by 30..70 picture: left, right,
    // top and bottom.
    for (const auto [x, y] : {std::array<float, 2>{79.5f, 50.0f}, {120.5f, 50.0f}, {100.0f, 70.5f}, {100.0f, 29.5f}}) {
        const Rgba pixel = at(x, y);
        EXPECT_EQ((Rgba{pixel[0], pixel[1], pixel[2], 255}), background) << x << ", " << y;
    }
}

TEST_F(SpriteTest, ScaledPictureKeepsHardEdges) {
    // Left half red, right half blue; scaled, a smoothed picture would mix the two at the edge.
    const Handle<Image> picture =
        images().add(make_image(20, 20, [](std::uint32_t x, std::uint32_t) { return x < 10 ? red : blue; }));
    struct Case {
        float scale;
        std::uint32_t reds;
        std::uint32_t blues;
    };
    // Placed a quarter pixel off the grid, so that no pixel centre falls on a texel edge.
    Transform placed = Transform::from_xyz(0.25f, 0.0f, 0.0f);
    // The sprite is spawned once, and each case only rescales it through its Transform.
    const Entity sprite = app.world().spawn(Sprite{.image = picture}, placed);
    // Worked numbers at scale 1.05: the picture is 21 wide and spans -10.25..10.75, with its seam
    // at 0.25. Pixel centres at -9.5..-0.5 give 10 reds, and centres at 0.5..10.5 give 11 blues.
    // At scale 10.5 it spans -104.75..105.25, which gives 105 of each.
    for (const Case c : {Case{1.05f, 10, 11}, Case{10.5f, 105, 105}}) {
        app.world().get<Transform>(sprite)->scale = glm::vec3(c.scale);
        const auto frame = this->frame();
        std::uint32_t reds = 0, blues = 0, mixed = 0;
        for (std::uint32_t x = 0; x < 1280; ++x) {
            // Row 355 lies inside the picture's height at both scales, so the whole width of the
            // sprite is crossed.
            const Rgba pixel = frame.at(x, 355);
            reds += pixel == red;
            blues += pixel == blue;
            // A mixed pixel has some red and some blue, no green, and is neither pure colour. That
            // is what blending across the seam would leave.
            mixed += pixel[0] > 0 && pixel[2] > 0 && pixel[1] == 0 && pixel != red && pixel != blue;
        }
        EXPECT_EQ(reds, c.reds) << "scale " << c.scale;
        EXPECT_EQ(blues, c.blues) << "scale " << c.scale;
        EXPECT_EQ(mixed, 0u) << "scale " << c.scale;
    }
}

TEST_F(SpriteTest, TintFlipsAndCustomSize) {
    const Handle<Image> picture = images().add(quadrants(4));
    // The white colour leaves this sprite untinted. Its 40 x 20 custom size overrides the
    // picture's 4 x 4, so the sprite spans x -220..-180 and y -10..10.
    app.world().spawn(Sprite{.image = picture,
                             .color = {1.0f, 1.0f, 1.0f, 1.0f},
                             .flip_x = true,
                             .flip_y = true,
                             .custom_size = glm::vec2(40.0f, 20.0f)},
                      Transform::from_xyz(-200.0f, 0.0f, 0.0f));
    // This sprite has no custom size, so it keeps the picture's 4 x 4 and spans x 198..202 and y
    // -2..2. Only its red is scaled, by 0.5.
    app.world().spawn(Sprite{.image = picture, .color = {0.5f, 1.0f, 1.0f, 1.0f}},
                      Transform::from_xyz(200.0f, 0.0f, 0.0f));
    const auto frame = this->frame();
    const auto at = [&](float x, float y) {
        const auto [px, py] = pixel_of(x, y);
        return frame.at(px, py);
    };
    // Flipped both ways the yellow quadrant is top-left; the size is 40 x 20.
    EXPECT_EQ(at(-219.5f, 9.5f), yellow);
    // Each point sits half a pixel inside one corner of the flipped sprite.
    EXPECT_EQ(at(-180.5f, 9.5f), blue);
    EXPECT_EQ(at(-219.5f, -9.5f), green);
    EXPECT_EQ(at(-180.5f, -9.5f), red);
    // At -221 the point is just left of the 40-wide span. Yellow there would mean the size was not
    // kept.
    EXPECT_NE(at(-221.0f, 0.0f), yellow);
    // Red tinted by half red is half red.
    const Rgba tinted = at(198.5f, 1.5f);
    // The point (198.5, 1.5) falls in the top-left red quadrant: 255 × 0.5 = 127.5, hence 128
    // within 1.
    EXPECT_NEAR(tinted[0], 128, 1);
    // Tinting multiplies the colour, so the texel's zero green and blue stay zero.
    EXPECT_EQ(tinted[1], 0);
    EXPECT_EQ(tinted[2], 0);
}

TEST_F(SpriteTest, LargerDepthIsInFrontWhateverTheSpawnOrder) {
    const Handle<Image> red_picture = images().add(make_image(10, 10, [](auto, auto) { return red; }));
    const Handle<Image> blue_picture = images().add(make_image(10, 10, [](auto, auto) { return blue; }));
    // At x = 0 the red sprite comes first but has the larger depth. At x = 100 the red sprite
    // comes last but has the smaller depth. Between them the two cases cover both spawn orders.
    app.world().spawn(Sprite{.image = red_picture}, Transform::from_xyz(0.0f, 0.0f, 2.0f));
    app.world().spawn(Sprite{.image = blue_picture}, Transform::from_xyz(0.0f, 0.0f, 1.0f));
    app.world().spawn(Sprite{.image = blue_picture}, Transform::from_xyz(100.0f, 0.0f, 5.0f));
    app.world().spawn(Sprite{.image = red_picture}, Transform::from_xyz(100.0f, 0.0f, -5.0f));
    const auto frame = this->frame();
    EXPECT_EQ(frame.at(640, 360), red);
    // Pixel 740 is world x 100.
    EXPECT_EQ(frame.at(740, 360), blue);
}

TEST_F(SpriteTest, HiddenParentHidesItsChild) {
    const Handle<Image> picture = images().add(make_image(10, 10, [](auto, auto) { return green; }));
    World& world = app.world();
    const Entity parent =
        world.spawn(Sprite{.image = picture}, Transform::from_xyz(-100.0f, 0.0f, 0.0f), Visibility::Hidden);
    const Entity child = world.spawn(Sprite{.image = picture}, Transform::from_xyz(200.0f, 0.0f, 0.0f));
    // Once parented, the child's 200 is taken from its parent at -100, so the child sits at world
    // x 100, which is pixel 740. Pixel 540 is the parent.
    world.set_parent(child, parent);
    auto frame = this->frame();
    EXPECT_NE(frame.at(540, 360), green);
    EXPECT_NE(frame.at(740, 360), green);

    *world.get<Visibility>(parent) = Visibility::Inherited;
    frame = this->frame();
    EXPECT_EQ(frame.at(540, 360), green);
    // Had the child's offset been read as a world position, it would have been drawn at pixel 840.
    EXPECT_EQ(frame.at(740, 360), green) << "the child sits 200 right of its parent";
}

TEST_F(SpriteTest, QuadsShareADrawCallOverUpToEightTextures) {
    std::vector<Handle<Image>> pictures;
    for (std::uint8_t i = 0; i < 10; ++i) {
        pictures.push_back(images().add(make_image(4, 4, [i](auto, auto) {
            // Each picture has its own red level, 20 × i.
            return Rgba{static_cast<std::uint8_t>(20 * i), 0, 0, 255};
        })));
    }
    // One texture for many quads, then two in turn: one call.
    for (int i = 0; i < 10; ++i)
        app.world().spawn(Sprite{.image = pictures[0]}, Transform::from_xyz(i * 10.0f, 0.0f, 0.0f));
    for (int i = 0; i < 10; ++i) {
        app.world().spawn(Sprite{.image = pictures[static_cast<std::size_t>(i % 2)]},
                          Transform::from_xyz(i * 10.0f, 50.0f, 1.0f + i));
    }
    // The sprites use only pictures 0 and 1, so every texture fits in one call.
    frame();
    EXPECT_EQ(app.world().resource<gl::QuadPipeline>()->draw_calls, 1u);

    // Ten textures in a run: the ninth starts a second call.
    for (std::size_t i = 0; i < 10; ++i) {
        // These quads sit at depths 20..29, in front of all earlier ones. Pictures 0 and 1 are
        // already in use, and 2..7 bring the count to eight, so picture 8 is the ninth texture.
        // Pictures 8 and 9 go to a second call.
        app.world().spawn(Sprite{.image = pictures[i]},
                          Transform::from_xyz(0.0f, -100.0f, 20.0f + static_cast<float>(i)));
    }
    frame();
    // The earlier twenty sprites are drawn again in this frame, and the total stays at two calls.
    EXPECT_EQ(app.world().resource<gl::QuadPipeline>()->draw_calls, 2u);
}

TEST_F(SpriteTest, EachQuadShowsItsOwnTextureInASharedCall) {
    // Eight overlapping sprites, each texture's colour one step brighter, later ones in front.
    for (std::uint8_t i = 0; i < 8; ++i) {
        const Handle<Image> picture = images().add(make_image(4, 4, [i](auto, auto) {
            // Sprite i has red 30 × i + 10, so each one can be told apart by its red byte.
            return Rgba{static_cast<std::uint8_t>(30 * i + 10), 0, 255, 255};
        }));
        // Sprite i is 100 - 10 × i wide. Eight textures fill a call exactly, which the assert
        // below relies on.
        app.world().spawn(Sprite{.image = picture, .custom_size = glm::vec2(100.0f - 10.0f * i)},
                          Transform::from_xyz(0.0f, 0.0f, static_cast<float>(i)));
    }
    const auto frame = this->frame();
    ASSERT_EQ(app.world().resource<gl::QuadPipeline>()->draw_calls, 1u);
    // Walking right from the centre the rings get older: the smallest, newest one is in the middle.
    for (std::uint32_t i = 0; i < 8; ++i) {
        // Pixel 685 - 5 × i has its centre at world x 45.5 - 5 × i. That lies inside sprite i,
        // whose half-width is 50 - 5 × i, but just outside the smaller sprite i + 1 in front of
        // it. For example, pixel 685 has its centre at 45.5, which is inside the 100-wide sprite
        // and outside the 90-wide one, so red is 10.
        const std::uint32_t x = 640 + 45 - 5 * i;
        EXPECT_EQ(frame.at(x, 360)[0], 30 * i + 10) << "ring " << i;
    }
}

TEST_F(SpriteTest, PictureIsFreedWithItsAsset) {
    Handle<Image> picture = images().add(make_image(4, 4, [](auto, auto) { return red; }));
    const AssetId<Image> id = picture.id();
    const Entity sprite = app.world().spawn(Sprite{.image = picture}, Transform{});
    frame();
    // After one frame that draws the sprite, the GPU copy exists.
    ASSERT_NE(app.world().resource<GpuImages>()->get(id), nullptr);

    // The test's handle is cleared, and the sprite that also names the picture is despawned. After
    // the next frame the GPU copy is gone.
    picture = {};
    app.world().despawn(sprite);
    frame();
    EXPECT_EQ(app.world().resource<GpuImages>()->get(id), nullptr);
}

// The driver would read past pixels shorter than the picture's size: the picture is refused
// and not drawn. Once its pixels are whole it is drawn.
TEST_F(SpriteTest, APictureWithTooFewPixelsIsRefusedUntilItHasThemAll) {
    // 64 × 64 × 4 = 16384 bytes are needed, but only 10 are given.
    const Handle<Image> picture = images().add(Image{64, 64, std::vector<std::uint8_t>(10, 255)});
    app.world().spawn(Sprite{.image = picture}, Transform{});
    testing::internal::CaptureStderr();
    const auto refused = frame();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "a picture of 64 x 64 needs 16384 bytes of pixels but has 10; it is not drawn\n");
    EXPECT_EQ(app.world().resource<GpuImages>()->get(picture.id()), nullptr);
    // White at the centre would mean the short pixel data had been drawn.
    EXPECT_NE(refused.at(640, 360), (Rgba{255, 255, 255, 255}));

    // Filling the pixels through get_mut makes the next frame accept the picture and draw it.
    images().get_mut(picture)->pixels.assign(std::size_t{64} * 64 * 4, 255);
    EXPECT_EQ(frame().at(640, 360), (Rgba{255, 255, 255, 255}));
}

// The GPU's copy is the only one: the decoded pixels are freed once uploaded, the size stays,
// and the picture is drawn on. A change through the store is uploaded anew and freed again.
TEST_F(SpriteTest, AnUploadedPictureFreesItsPixelsAndIsStillDrawn) {
    const Handle<Image> picture = images().add(make_image(40, 30, [](auto, auto) { return red; }));
    app.world().spawn(Sprite{.image = picture}, Transform{});
    EXPECT_EQ(frame().at(640, 360), red);
    const Image* held = images().get(picture);
    ASSERT_NE(held, nullptr);
    // Capacity, not size, is checked: cleared pixels that kept their memory would fail here.
    EXPECT_EQ(held->pixels.capacity(), 0u);
    EXPECT_EQ(held->width, 40u);
    EXPECT_EQ(held->height, 30u);
    // Later frames stay red even without the pixels, which shows the GPU copy alone is drawn.
    for (int later = 0; later < 3; ++later) EXPECT_EQ(frame().at(640, 360), red) << "frame " << later;

    // Writing through get_mut marks the picture changed, so the blue pixels are uploaded and then
    // freed again.
    images().get_mut(picture)->pixels = make_image(40, 30, [](auto, auto) { return blue; }).pixels;
    for (int later = 0; later < 2; ++later) EXPECT_EQ(frame().at(640, 360), blue) << "frame " << later;
    EXPECT_EQ(images().get(picture)->pixels.capacity(), 0u);
}

// A picture file wider than the driver's largest texture fails to load by name, as a file that
// cannot be decoded does, and never reaches the driver; a picture beside it is drawn.
TEST_F(SpriteTest, APictureFileLargerThanTheDriverTakesFailsToLoadByName) {
    GLint most = 0;
    // The limit is read from the live GL context, so the file is exactly one texel wider than this
    // driver takes.
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &most);
    const auto width = static_cast<std::uint32_t>(most) + 1;
    const std::vector<std::uint8_t> row(std::size_t{width} * 4, 255);
    asset_test::write_png(asset_path("sprites/wide.png"), width, 1, PNG_FORMAT_RGBA, row.data());
    const std::vector<std::uint8_t> square(8 * 8 * 4, 255);
    asset_test::write_png(asset_path("sprites/square.png"), 8, 8, PNG_FORMAT_RGBA, square.data());

    testing::internal::CaptureStderr();
    AssetServer& server = *app.world().resource<AssetServer>();
    const Handle<Image> wide = server.load<Image>("sprites/wide.png");
    const Handle<Image> square_picture = server.load<Image>("sprites/square.png");
    server.wait_idle();
    app.world().spawn(Sprite{.image = wide}, Transform::from_xyz(0.0f, 100.0f, 0.0f));
    // The white square is tinted red, so a red centre pixel shows that it was drawn and cannot be
    // confused with the white wide picture.
    app.world().spawn(Sprite{.image = square_picture, .color = Color{1.0f, 0.0f, 0.0f, 1.0f}}, Transform{});
    const auto shown = frame();
    std::istringstream printed(testing::internal::GetCapturedStderr());
    std::vector<std::string> lines;
    for (std::string line; std::getline(printed, line);) lines.push_back(line);

    // Only one line is printed, so the square loads without a message.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(
        lines[0].starts_with("failed to load sprites/wide.png: picture larger than the graphics driver takes (" +
                             std::to_string(width) + " x 1, at most " + std::to_string(most) + ")"))
        << lines[0];
    EXPECT_EQ(images().get(wide), nullptr);
    EXPECT_TRUE(images().failed(wide.id()));
    EXPECT_EQ(server.load_state(wide), LoadState::Failed);
    EXPECT_EQ(app.world().resource<GpuImages>()->get(wide.id()), nullptr);
    EXPECT_EQ(shown.at(640, 360), red);
    // The wide sprite would cover pixel row 260, which is world y 100.
    EXPECT_NE(shown.at(640, 260), (Rgba{255, 255, 255, 255})) << "the wide picture was drawn";
}

}  // namespace
}  // namespace fw::render_test
