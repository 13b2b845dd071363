/*
 * Checks partial redraw: after a change, only the part of the window that changed is drawn, and
 * the result must match the same frame drawn whole. Each test runs twice, once with the last frame
 * kept in the window's back buffer and once in an offscreen copy, skipping the first where the
 * display cannot keep it. One test makes random changes to a scene of blending sprites, texts and
 * a stack of cards. The others check the changes that force a whole redraw, and that a frame
 * showing only the clear colour is drawn whole.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "examples/render_example.hpp"
#include "framework/backends/sdl/sdl_context.hpp"
#include "framework/ecs/query.hpp"
#include "framework/render/color.hpp"
#include "framework/render/material.hpp"
#include "framework/render/sprite.hpp"
#include "framework/render/text.hpp"
#include "tests/render/render_app.hpp"

namespace fw::render_test {
namespace {

// The pixel count of the 1280x720 window: a redraw of exactly this many is a whole frame.
constexpr std::int64_t window_pixels = 1280 * 720;

// Where the last frame is kept: in the window's back buffer, where presenting copies only what
// changed and this display allows it, or in an offscreen copy that is copied to the window.
enum class Kept { InBackBuffer, Offscreen };

const char* name_of(const Kept kept) { return kept == Kept::InBackBuffer ? "InBackBuffer" : "Offscreen"; }
// Lets GoogleTest print the parameter by name in failure messages.
void PrintTo(const Kept kept, std::ostream* out) { *out << name_of(kept); }

// Frames drawn only where they changed, held against the same frames drawn whole, with the last
// frame kept in either place.
class PartialRedraw : public RenderApp, public ::testing::WithParamInterface<Kept> {
protected:
    void SetUp() override {
        sdl::SdlContext& sdl = *app.world().resource<sdl::SdlContext>();
        // The offscreen case is chosen before any frame runs.
        if (GetParam() == Kept::Offscreen) sdl.swap_to_present();
        // A back buffer can only be kept where presenting copies part of it without waiting for
        // vsync, so the case is skipped elsewhere.
        if (GetParam() == Kept::InBackBuffer && !sdl.keeps_back_buffer()) {
            GTEST_SKIP() << "this display waits for vsync or cannot copy part of the back buffer";
        }
    }

    // Runs a frame, drawn where it changed, and expects it alike to the same frame drawn whole.
    std::int64_t expect_like_whole(const std::string& change) {
        const gl::FrameCapture::Frame partial = frame();
        // The helper redraws the same frame whole, expects it to match, and returns how many
        // pixels the partial frame redrew.
        return render_test::expect_like_whole(app, partial, change);
    }
    std::int64_t redrawn_pixels() { return render_test::redrawn_pixels(app); }
};

// Pictures that blend: opaque, see-through and with holes, so that drawing order shows; the
// last a card, opaque but for its corners.
std::vector<Handle<Image>> pictures(Assets<Image>& images) {
    std::vector<Handle<Image>> made;
    // The alphas range from opaque to nearly clear, so drawing order changes the blended result.
    const Rgba colours[] = {{200, 30, 30, 255}, {30, 200, 60, 128}, {40, 40, 220, 200}, {250, 250, 250, 60}};
    for (std::size_t i = 0; i < 4; ++i) {
        made.push_back(images.add(make_image(8, 8, [&, i](std::uint32_t x, std::uint32_t y) {
            // Holes where (x+y)%3 is 0, e.g. (0,0) and (1,2), so what lies under picture 2 shows
            // through.
            if (i == 2 && (x + y) % 3 == 0) return Rgba{0, 0, 0, 0};
            return colours[i];
        })));
    }
    made.push_back(images.add(make_image(10, 5, [](std::uint32_t x, std::uint32_t y) {
        // Only the four corner texels of the 10x5 card are transparent.
        const bool corner = (x == 0 || x == 9) && (y == 0 || y == 4);
        return Rgba{static_cast<std::uint8_t>(25 * x), static_cast<std::uint8_t>(50 * y), 90,
                    static_cast<std::uint8_t>(corner ? 0 : 255)};
    })));
    return made;
}

TEST_P(PartialRedraw, RandomChangesLookTheSameAsTheWholeFrame) {
    const std::vector<Handle<Image>> images = pictures(this->images());
    const Handle<Font> font = load_now<Font>("GeistMono-Regular.otf");
    // A fixed seed makes every run make the same changes.
    std::mt19937 random(20261224);
    const auto between = [&](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    const auto pick = [&](std::size_t count) {
        // Inclusive range 0..count-1, so count must be above zero.
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
    };
    // Few depths, so that many items tie and keep their queue's order.
    const auto depth = [&] { return static_cast<float>(pick(4)); };
    const auto words = [&] {
        const char* all[] = {"Tinsel", "and", "Solder", "lights", "on the nail", "ta-da", "\n", "socks"};
        std::string text;
        // One to four words; "\n" among them adds line breaks.
        for (std::size_t n = 1 + pick(4); n > 0; --n) text += std::string(all[pick(8)]) + " ";
        return text;
    };
    World& world = app.world();
    std::vector<Entity> sprites;
    std::vector<Entity> texts;
    const auto spawn_sprite = [&] {
        const float size = between(10.0f, 220.0f);
        sprites.push_back(world.spawn(
            Sprite{.image = images[pick(images.size())], .custom_size = glm::vec2(size, between(10.0f, 220.0f))},
            Transform::from_xyz(between(-700.0f, 700.0f), between(-400.0f, 400.0f), depth())));
    };
    const auto spawn_text = [&] {
        texts.push_back(world.spawn(Text{.sections = {TextSection{words(), font, between(12.0f, 40.0f),
                                                                  Color{between(0.0f, 1.0f), 0.2f, 0.8f, 1.0f}}}},
                                    Transform::from_xyz(between(-500.0f, 500.0f), between(-300.0f, 300.0f), depth())));
    };
    for (int i = 0; i < 14; ++i) spawn_sprite();
    for (int i = 0; i < 4; ++i) spawn_text();
    // Cards stacked on one spot, as dialogue lines lie, each hiding most of those under it.
    std::vector<Entity> stack;
    // The cards' z runs from 1.0 to 3.0 in steps of 0.4, so they interleave with the random depths
    // of the other items.
    for (int i = 0; i < 6; ++i) {
        stack.push_back(world.spawn(Sprite{.image = images.back(), .custom_size = glm::vec2(200.0f, 100.0f)},
                                    Transform::from_xyz(60.0f, -40.0f, 1.0f + 0.4f * static_cast<float>(i))));
    }
    // Cards join the sprites, so the random changes may move or despawn them; hence the null check
    // below.
    sprites.insert(sprites.end(), stack.begin(), stack.end());
    const Entity screen_text = world.spawn(Text{.sections = {TextSection{"Score", font, 24.0f, black}}},
                                           ScreenPosition{.left = 30.0f, .top = 20.0f});
    // Picks a random entity from a list, which must not be empty.
    const auto some = [&](std::vector<Entity>& of) { return of[pick(of.size())]; };

    struct Change {
        const char* name;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"a sprite moved",
         [&] {
             world.get<Transform>(some(sprites))->translation +=
                 glm::vec3(between(-60.0f, 60.0f), between(-60.0f, 60.0f), 0.0f);
         }},
        {"a sprite tinted",
         [&] {
             world.get<Sprite>(some(sprites))->color =
                 Color{between(0, 1), between(0, 1), between(0, 1), between(0, 1)};
         }},
        {"a stacked card dragged a little",
         [&] {
             // It may have been despawned among the sprites.
             Transform* card = world.get<Transform>(stack[pick(stack.size())]);
             if (card) card->translation += glm::vec3(between(-4.0f, 4.0f), between(-4.0f, 4.0f), 0.0f);
         }},
        {"a text given other words", [&] { world.get<Text>(some(texts))->sections[0].value = words(); }},
        {"a text moved",
         [&] {
             world.get<Transform>(some(texts))->translation +=
                 glm::vec3(between(-40.0f, 40.0f), between(-40.0f, 40.0f), 0.0f);
         }},
        {"the screen text given other words", [&] { world.get<Text>(screen_text)->sections[0].value = words(); }},
        {"a sprite spawned", spawn_sprite},
        {"a text spawned", spawn_text},
        {"a sprite despawned",
         [&] {
             // Leaves at least three sprites, so `some` never picks from an empty list.
             if (sprites.size() < 4) return;
             const std::size_t i = pick(sprites.size());
             world.despawn(sprites[i]);
             sprites.erase(sprites.begin() + static_cast<std::ptrdiff_t>(i));
         }},
        {"a text despawned",
         [&] {
             // Keeps at least one text for the same reason.
             if (texts.size() < 2) return;
             world.despawn(texts.back());
             texts.pop_back();
         }},
        {"a sprite given another depth", [&] { world.get<Transform>(some(sprites))->translation.z = depth(); }},
        {"a text given another depth", [&] { world.get<Transform>(some(texts))->translation.z = depth(); }},
    };
    // The first frame is drawn whole; later frames can then be drawn in part.
    frame();
    int partial = 0;
    for (int step = 0; step < 60; ++step) {
        const Change& change = changes[pick(std::size(changes))];
        change.make();
        const std::string name = "step " + std::to_string(step) + ", " + change.name;
        const std::int64_t pixels = expect_like_whole(name);
        // A single change must redraw less than a quarter of the window, 230400 pixels.
        EXPECT_LT(pixels, window_pixels / 4) << name;
        // A step can redraw nothing, e.g. a tint on a card hidden under the stack, or a card that
        // was despawned.
        if (pixels > 0) ++partial;
    }
    // Most of the 60 steps must show some change.
    EXPECT_GT(partial, 40) << "the changes were seen";
}

TEST_P(PartialRedraw, WhatCannotBeBoundedIsDrawnWhole) {
    const std::ifstream shader(default_assets_root() / example::ribbon_shader, std::ios::binary);
    // Copies the ribbon's shader source into the test's asset root so the material can load it.
    write_asset(example::ribbon_shader, std::string(std::istreambuf_iterator<char>(shader.rdbuf()), {}));
    app.add_plugins(Material2dPlugin<example::RibbonMat>(example::ribbon_material()));
    const Handle<Image> picture = pictures(images())[1];
    const Entity sprite = app.world().spawn(Sprite{.image = picture, .custom_size = glm::vec2(100.0f)}, Transform{});
    const Handle<Mesh> strip = app.world().resource<Assets<Mesh>>()->add(example::ribbon_strip(3));
    const Handle<example::RibbonMat> ribbon = app.world().resource<Assets<example::RibbonMat>>()->add(
        {picture, {{-200.0f, 0.0f}, {0.0f, 50.0f}, {200.0f, 0.0f}}, 12.0f});
    app.world().spawn(Mesh2d{strip}, MeshMaterial2d<example::RibbonMat>{ribbon}, Transform::from_xyz(0, 0, 1));
    // The shader must load before the frames, or its late arrival would itself force a redraw.
    app.world().resource<AssetServer>()->wait_idle();
    frame();
    // A second frame, so the cases start from a settled frame with nothing pending.
    frame();
    struct Case {
        const char* change;
        std::function<void()> make;
        bool whole;
    };
    const Case cases[] = {
        {"a sprite moved", [&] { app.world().get<Transform>(sprite)->translation.x += 5.0f; }, false},
        {"the camera moved", [&] { Query<Transform, With<Camera2d>>(app.world()).single().translation.y += 2.0f; },
         true},
        {"the clear colour changed",
         [&] {
             app.world().resource<ClearColor>()->color = Color{0.1f, 0.3f, 0.2f, 1.0f};
         },
         true},
        {"a mesh whose material has no bounds changed",
         [&] { app.world().resource<Assets<example::RibbonMat>>()->get_mut(ribbon)->width += 3.0f; }, true},
        {"a redraw requested", [&] { app.world().resource<fw::Redraw>()->requested = true; }, true},
    };
    for (const Case& c : cases) {
        // Changes accumulate: each case builds on the state the earlier ones left.
        c.make();
        frame();
        // Whole means the redraw covered exactly every window pixel.
        EXPECT_EQ(redrawn_pixels() == window_pixels, c.whole) << c.change;
    }
}

TEST_P(PartialRedraw, AFrameOfTheClearColourAloneIsClearedOnTheWindowAndTheNextIsDrawnWhole) {
    app.world().resource<ClearColor>()->color = Color{0.2f, 0.4f, 0.6f, 1.0f};
    // The clear colour in bytes: 0.2, 0.4 and 0.6 times 255.
    const std::array<std::uint8_t, 4> clear{51, 102, 153, 255};
    const auto only_clear = [&](const gl::FrameCapture::Frame& shown) {
        // Samples every seventh pixel in each direction.
        for (std::uint32_t y = 0; y < shown.height; y += 7) {
            for (std::uint32_t x = 0; x < shown.width; x += 7) {
                if (shown.at(x, y) != clear) return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(only_clear(frame()));
    // Nothing was drawn yet, so nothing that draws was made.
    EXPECT_EQ(app.world().resource<gl::QuadPipeline>()->program.name(), 0u);

    const Handle<Image> picture = pictures(images())[0];
    const Entity sprite = app.world().spawn(Sprite{.image = picture, .custom_size = glm::vec2(100.0f)}, Transform{});
    const gl::FrameCapture::Frame shown = frame();
    // The first frame with content after a clear-only frame is drawn whole.
    EXPECT_EQ(redrawn_pixels(), window_pixels);
    EXPECT_EQ(shown.at(640, 360), (std::array<std::uint8_t, 4>{200, 30, 30, 255}));
    // A corner away from the sprite still shows the clear colour.
    EXPECT_EQ(shown.at(10, 10), clear);

    app.world().get<Transform>(sprite)->translation.x += 40.0f;
    // Once a frame was drawn whole, the next small move is drawn in part.
    EXPECT_LT(expect_like_whole("the sprite moved after the clear frame"), window_pixels);

    // Once the world is empty again the window is cleared, and the next picture is drawn whole.
    app.world().despawn(sprite);
    EXPECT_TRUE(only_clear(frame()));
    app.world().spawn(Sprite{.image = picture, .custom_size = glm::vec2(100.0f)}, Transform::from_xyz(-300, 0, 0));
    // World x -300 lands on window column 640-300=340.
    EXPECT_EQ(frame().at(340, 360), (std::array<std::uint8_t, 4>{200, 30, 30, 255}));
    EXPECT_EQ(redrawn_pixels(), window_pixels);
}

INSTANTIATE_TEST_SUITE_P(Kept, PartialRedraw, ::testing::Values(Kept::InBackBuffer, Kept::Offscreen),
                         [](const ::testing::TestParamInfo<Kept>& kept) { return name_of(kept.param); });

}  // namespace
}  // namespace fw::render_test
