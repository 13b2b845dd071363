/*
 * Runs the cable material on a real render window and checks what it builds and draws: its bind
 * group layout, its point and width buffers as little-endian floats, new buffers on each change,
 * nothing drawn until its picture loads, the picture tiled along the string, a string hung by
 * cable_physics, its bounds, and partial redraws that match the whole frame. The fixture puts the
 * game's cable shader among the test assets and adds the material plugin. spawn_strip gives a
 * material a triangle-strip mesh, and drawn_frame and at read its pixels back at world
 * coordinates.
 */
#include "src/interactable/cable_material.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <glm/geometric.hpp>
#include <iterator>
#include <random>
#include <string>
#include <variant>
#include <vector>

#include "framework/render/material.hpp"
#include "framework/render/mesh.hpp"
#include "framework/render/sprite.hpp"
#include "src/interactable/cable.hpp"
#include "tests/render/render_app.hpp"

namespace interactable::cable {

namespace {

using fw::render_test::Rgba;

constexpr Rgba red{255, 0, 0, 255};
constexpr Rgba green{0, 255, 0, 255};
constexpr Rgba blue{0, 0, 255, 255};
constexpr Rgba magenta{255, 0, 255, 255};

// The cable material on a real window, with the game's own cable shader.
class CableMaterial : public fw::render_test::RenderApp {
protected:
    // The shader is written as a test asset from the game's own file before the plugin is added,
    // so the material draws with the real cable shader.
    void SetUp() override {
        const std::ifstream shader(fw::default_assets_root() / "shaders/cable.glsl", std::ios::binary);
        write_asset("shaders/cable.glsl", std::string(std::istreambuf_iterator<char>(shader.rdbuf()), {}));
        app.add_plugins(fw::Material2dPlugin<CableMat>(cable_material()));
    }

    fw::Assets<CableMat>& materials() { return *app.world().resource<fw::Assets<CableMat>>(); }
    // Null until the material has been prepared; the tests read null as not yet drawable, as when
    // its picture has not arrived.
    const fw::BindGroup* prepared(const fw::Handle<CableMat>& material) {
        return app.world().resource<fw::PreparedMaterials<CableMat>>()->get(material.id());
    }

    // A cable's strip of `count` points drawn with `material` at depth 1.
    fw::Entity spawn_strip(const fw::Handle<CableMat>& material, const std::size_t count) {
        // Positions and normals stay zero and only the uvs carry data; the tests still find the
        // strip drawn along the material's points.
        fw::Mesh strip{.topology = fw::PrimitiveTopology::TriangleStrip,
                       .positions = std::vector<glm::vec3>(2 * count),
                       .normals = std::vector<glm::vec3>(2 * count),
                       .uvs = {}};
        for (std::size_t i = 0; i < 2 * count; ++i) {
            // Each pair of vertices shares one u, and v alternates 0 and 1. For a count of 3, i
            // from 0 to 5 gives u 0, 0, 1/3, 1/3, 2/3, 2/3, so u stops at (count - 1) / count and
            // never reaches 1.
            strip.uvs.push_back({static_cast<float>(i / 2) / static_cast<float>(count), static_cast<float>(i % 2)});
        }
        const fw::Handle<fw::Mesh> mesh = app.world().resource<fw::Assets<fw::Mesh>>()->add(std::move(strip));
        return app.world().spawn(fw::Mesh2d{mesh}, fw::MeshMaterial2d<CableMat>{material},
                                 fw::Transform::from_xyz(0.0f, 0.0f, 1.0f));
    }

    // A picture of four texels along and two across: red then green on its upper row, blue
    // then magenta on its lower one.
    fw::Handle<fw::Image> quarters() {
        return images().add(fw::render_test::make_image(4, 2, [](const std::uint32_t x, const std::uint32_t y) {
            if (y == 0) return x < 2 ? red : green;
            return x < 2 ? blue : magenta;
        }));
    }

    // Runs frames until the shader has arrived, then one more that is drawn.
    fw::gl::FrameCapture::Frame drawn_frame() {
        // The first frame after the wait is thrown away; only the capture of the second is
        // returned.
        app.world().resource<fw::AssetServer>()->wait_idle();
        frame();
        return frame();
    }

    Rgba at(const fw::gl::FrameCapture::Frame& frame, const float x, const float y) {
        // pixel_of turns a world point into the frame pixel that at samples.
        const auto [px, py] = pixel_of(x, y);
        return frame.at(px, py);
    }
};

// The little-endian bytes of 32-bit floats.
std::vector<std::byte> float_bytes(const std::vector<float>& values) {
    std::vector<std::byte> bytes;
    for (const float value : values) {
        // Byte i is taken from bits >> 8i, so the lowest byte comes first whatever the host's byte
        // order; for example, 1.0f, whose bits are 0x3F800000, gives 00 00 80 3F.
        const auto bits = std::bit_cast<std::uint32_t>(value);
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::byte>(bits >> (8 * i)));
    }
    return bytes;
}

TEST_F(CableMaterial, LayoutDeclaresTheFourBindings) {
    const fw::BindGroupLayout& layout = app.world().resource<fw::Material2dPipeline<CableMat>>()->layout;
    EXPECT_EQ(layout.label, "CableMat");
    const fw::ShaderStages drawing{.vertex = true, .fragment = true};
    // The sizes 8 and 4 match the smallest buffers the next test expects: one point of two floats
    // and one width float. Binding 1 is also visible to compute.
    const std::vector<fw::BindGroupLayoutEntry> expected{
        {0, fw::BindingKind::ReadOnlyStorageBuffer, 8, drawing},
        {1, fw::BindingKind::UniformBuffer, 4, {.vertex = true, .fragment = true, .compute = true}},
        {2, fw::BindingKind::Texture, 0, drawing},
        {3, fw::BindingKind::Sampler, 0, drawing},
    };
    EXPECT_EQ(layout.entries, expected);
}

TEST_F(CableMaterial, BuffersHoldThePointsAndTheWidthAsLittleEndianFloats) {
    std::vector<glm::vec2> many(200);
    std::vector<float> many_floats;
    for (std::size_t i = 0; i < many.size(); ++i) {
        // For example, i = 2 gives the point (-97, -2/3); many_floats interleaves x and y in the
        // order the point buffer is expected to hold them.
        many[i] = {static_cast<float>(i) * 1.5f - 100.0f, -static_cast<float>(i) / 3.0f};
        many_floats.insert(many_floats.end(), {many[i].x, many[i].y});
    }
    struct Case {
        const char* name;
        std::vector<glm::vec2> points;
        float width;
        std::vector<std::byte> point_bytes;
        std::vector<std::byte> width_bytes;
    };
    // With no points, the point buffer is not empty but holds one zero point, eight zero bytes.
    const Case cases[] = {
        {"no points: one zero point", {}, 10.0f, std::vector<std::byte>(8), float_bytes({10.0f})},
        {"one point", {{-1.0f, 2.5f}}, 0.5f, float_bytes({-1.0f, 2.5f}), float_bytes({0.5f})},
        {"200 points", many, 10.0f, float_bytes(many_floats), float_bytes({10.0f})},
    };
    // A width of 10 is 00 00 20 41.
    ASSERT_EQ(float_bytes({10.0f}),
              (std::vector<std::byte>{std::byte{0x00}, std::byte{0x00}, std::byte{0x20}, std::byte{0x41}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fw::Handle<CableMat> material = materials().add({quarters(), c.points, c.width});
        // One frame is enough to prepare the newly added material.
        frame();
        const fw::BindGroup* group = prepared(material);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->label, "CableMat");
        ASSERT_NE(group->buffer(0), nullptr);
        ASSERT_NE(group->buffer(1), nullptr);
        EXPECT_EQ(group->buffer(0)->read(), c.point_bytes);
        EXPECT_EQ(group->buffer(0)->usages(), (fw::BufferUsages{.storage = true, .copy_dst = true}));
        EXPECT_EQ(group->buffer(1)->read(), c.width_bytes);
        EXPECT_EQ(group->buffer(1)->usages(), (fw::BufferUsages{.uniform = true, .copy_dst = true}));
    }
}

// A change of points must produce a second buffer rather than write into the first.
TEST_F(CableMaterial, EveryChangeBindsNewBuffers) {
    const fw::Handle<CableMat> material = materials().add({quarters(), {{1.0f, 2.0f}}, 10.0f});
    frame();
    const fw::BindGroup* first = prepared(material);
    ASSERT_NE(first, nullptr);
    // Held here, so that no later buffer can take its place in memory.
    const fw::Buffer first_points = std::get<fw::Buffer>(first->entries.at(0).resource);

    materials().get_mut(material)->points = {{3.0f, 4.0f}, {5.0f, 6.0f}};
    frame();
    const fw::BindGroup* second = prepared(material);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second->buffer(0), first_points.get());
    EXPECT_EQ(second->buffer(0)->read(), float_bytes({3.0f, 4.0f, 5.0f, 6.0f}));
    // The old buffer still reads the old point, so the change was not written into it.
    EXPECT_EQ(first_points->read(), float_bytes({1.0f, 2.0f}));
}

// The picture is only reserved, so the material has no texture to bind until insert fills that id.
TEST_F(CableMaterial, WaitsForItsPictureAndIsDrawnFromTheFirstFrameAfterItArrives) {
    const fw::Handle<fw::Image> loading = images().reserve();
    const fw::Handle<CableMat> material =
        materials().add({loading, {{-100.0f, 0.0f}, {0.0f, 0.0f}, {100.0f, 0.0f}}, 10.0f});
    spawn_strip(material, 3);
    // Both the frame drawn after the shader arrives and one more are checked, so the wait is not a
    // single-frame delay. The point (-50, 2.5) lies inside the strip: half the width of 10 is 5.
    for (const auto& frame : {drawn_frame(), this->frame()}) {
        EXPECT_EQ(prepared(material), nullptr);
        EXPECT_NE(at(frame, -50.0f, 2.5f), red) << "drawn before its picture arrived";
    }
    // A single further frame must prepare the material and draw it red.
    images().insert(loading.id(), fw::render_test::make_image(2, 2, [](auto, auto) { return red; }));
    const auto frame = this->frame();
    EXPECT_NE(prepared(material), nullptr);
    EXPECT_EQ(at(frame, -50.0f, 2.5f), red);
}

// The picture of proportions 2 : 1 at a width of 10 repeats every 20 units of string, its
// upper row on the upper side, read left to right, whichever way the points run.
TEST_F(CableMaterial, PictureRepeatsAlongTheStringUprightAtItsOwnProportions) {
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "points from right to left" : "points from left to right");
        std::vector<glm::vec2> points;
        // 41 points from -200 to 200, 10 apart, make a string 400 long.
        for (int i = 0; i <= 40; ++i) points.push_back({-200.0f + 10.0f * static_cast<float>(i), 0.0f});
        if (reversed) std::reverse(points.begin(), points.end());
        const fw::Handle<CableMat> material = materials().add({quarters(), points, 10.0f});
        const fw::Entity strip = spawn_strip(material, points.size());
        const auto frame = drawn_frame();
        // A 4-by-2 picture at a width of 10 spans 20 along, each texel 5 by 5. So in each period
        // starting at x, red covers x to x + 10 above the line and green the rest; blue and
        // magenta lie below it. The 20 periods cover the whole 400.
        for (int k = 0; k < 20; ++k) {
            const float x = -200.0f + 20.0f * static_cast<float>(k);
            SCOPED_TRACE(x);
            EXPECT_EQ(at(frame, x + 5.0f, 2.5f), red);
            EXPECT_EQ(at(frame, x + 15.0f, 2.5f), green);
            EXPECT_EQ(at(frame, x + 5.0f, -2.5f), blue);
            EXPECT_EQ(at(frame, x + 15.0f, -2.5f), magenta);
        }
        // The strip is `width` across and no more.
        EXPECT_EQ(at(frame, -195.0f, 4.5f), red);
        EXPECT_NE(at(frame, -195.0f, 6.5f), red);
        EXPECT_NE(at(frame, -195.0f, -6.5f), blue);
        // Despawned so that the reversed pass sees its own strip alone.
        app.world().despawn(strip);
    }
}

// A string hung by the game's own cable physics, 800 long between anchors 600 apart, drawn
// with a small picture of bulbs: lit along its curve, and nowhere else.
TEST_F(CableMaterial, ASaggingStringIsDrawnAlongItsCurveAndNowhereElse) {
    app.add_systems(fw::Update, cable_physics);
    constexpr Rgba yellow{255, 220, 0, 255};
    constexpr Rgba orange{255, 140, 0, 255};
    const fw::Handle<fw::Image> bulbs = images().add(
        fw::render_test::make_image(4, 2, [&](const std::uint32_t x, auto) { return x % 2 ? orange : yellow; }));
    const PhysicsCable hanging{200, {-300, 100}, {300, 100}, 800};
    // The material starts with no points, and the strip's 200 points match the cable's first
    // value.
    const fw::Entity strip = spawn_strip(materials().add({bulbs, {}, 10.0f}), 200);
    app.world().insert(strip, hanging);
    const auto frame = drawn_frame();

    // The curve that the physics hangs: 50 below the chord in the middle, from end B toward end A.
    const auto curve = [](const float t) { return glm::vec2(300 - 600 * t, 100 - t * (1 - t) * 200); };
    const auto lit = [](const Rgba p) { return p[0] >= 200 && p[2] < 60; };
    for (float x = -290; x <= 290; x += 20) {
        // The inverse of the curve's x: x = -290 gives t = 590 / 600.
        const float t = (300 - x) / 600;
        EXPECT_TRUE(lit(at(frame, x, curve(t).y))) << "nothing drawn on the curve at x " << x;
    }
    std::vector<glm::vec2> samples;
    // 2001 samples with t stopping at 199/200, x -297, the last u of a 200-point strip.
    for (int i = 0; i <= 2000; ++i) samples.push_back(curve(static_cast<float>(i) / 2000.0f * 199.0f / 200.0f));
    int lit_pixels = 0;
    for (std::uint32_t py = 0; py < frame.height; ++py) {
        for (std::uint32_t px = 0; px < frame.width; ++px) {
            if (!lit(frame.at(px, py))) continue;
            ++lit_pixels;
            // The pixel centre in world units, for a 1280 by 720 frame centred on the origin with
            // y upward: pixel (640, 360) becomes (0.5, -0.5).
            const glm::vec2 world(static_cast<float>(px) - 640.0f + 0.5f, 360.0f - static_cast<float>(py) - 0.5f);
            float nearest = 1e9f;
            for (const glm::vec2 sample : samples) nearest = std::min(nearest, glm::distance(world, sample));
            // 7 allows half the width of 10 plus a margin of 2.
            ASSERT_LE(nearest, 7.0f) << "drawn far from the curve at pixel " << px << ", " << py;
        }
    }
    // About the string's length times its width.
    EXPECT_GT(lit_pixels, 600 * 8);
    // The bounds are 4800 and 9600, around 800 times 10 = 8000.
    EXPECT_LT(lit_pixels, 800 * 12);
}

// The bounds are the points' box grown by half the width's size on every side; an empty point list
// counts as the zero point. For example, (-1, 2.5) at width 4 gives (-3, 0.5) to (1, 4.5), and
// width -6 grows the box by 3, as 6 would.
TEST(CableMaterialBounds, HoldThePointsAndHalfTheWidthEveryWay) {
    struct Case {
        const char* name;
        std::vector<glm::vec2> points;
        float width;
        fw::Bounds2d bounds;
    };
    const Case cases[] = {
        {"no points: the one zero point", {}, 10.0f, {{-5.0f, -5.0f}, {5.0f, 5.0f}}},
        {"one point", {{-1.0f, 2.5f}}, 4.0f, {{-3.0f, 0.5f}, {1.0f, 4.5f}}},
        {"points every way",
         {{10.0f, -20.0f}, {-30.0f, 5.0f}, {0.0f, 40.0f}},
         10.0f,
         {{-35.0f, -25.0f}, {15.0f, 45.0f}}},
        {"a negative width spans as much", {{0.0f, 0.0f}, {100.0f, 0.0f}}, -6.0f, {{-3.0f, -3.0f}, {103.0f, 3.0f}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cable_material_bounds({{}, c.points, c.width}), c.bounds) << c.name;
    }
}

// Strings whose points, width and placement change at random, over and under pictures:
// each frame drawn again only around what changed looks as the whole frame does.
TEST_F(CableMaterial, ChangedStringsAreDrawnAgainWithinTheirBoundsAlone) {
    // A fixed seed makes the same 30 changes in every run.
    std::mt19937 random(1225);
    const auto between = [&](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    const auto wavy = [&](std::size_t count) {
        std::vector<glm::vec2> points;
        // The points run left to right: each step is 2 to 8 along and -6 to 6 up or down.
        glm::vec2 at{between(-500.0f, 300.0f), between(-300.0f, 300.0f)};
        for (std::size_t i = 0; i < count; ++i) {
            points.push_back(at);
            at += glm::vec2(between(2.0f, 8.0f), between(-6.0f, 6.0f));
        }
        return points;
    };
    const fw::Handle<fw::Image> backdrop = images().add(fw::render_test::make_image(4, 4, [](auto x, auto y) {
        // Texels alternate between alpha 255 and 128, so some of each picture is blended with what
        // lies beneath.
        return Rgba{40, 90, 40, static_cast<std::uint8_t>((x + y) % 2 ? 255 : 128)};
    }));
    std::vector<fw::Entity> pictures;
    for (int i = 0; i < 6; ++i) {
        pictures.push_back(app.world().spawn(
            fw::Sprite{.image = backdrop, .custom_size = glm::vec2(between(80.0f, 300.0f))},
            fw::Transform::from_xyz(between(-500.0f, 500.0f), between(-300.0f, 300.0f), static_cast<float>(i % 3))));
    }
    std::vector<fw::Handle<CableMat>> strings;
    std::vector<fw::Entity> strips;
    for (int i = 0; i < 3; ++i) {
        strings.push_back(materials().add({quarters(), wavy(60), 10.0f}));
        strips.push_back(spawn_strip(strings.back(), 60));
        app.world().get<fw::Transform>(strips.back())->translation.z = static_cast<float>(i);
    }
    drawn_frame();
    const auto pick = [&](std::size_t count) {
        // Uniform over 0 to count - 1, so pick(60) + 1 below gives 1 to 60 points.
        return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
    };
    for (int step = 0; step < 30; ++step) {
        const std::size_t i = pick(strings.size());
        CableMat& string = *materials().get_mut(strings[i]);
        std::string change;
        switch (pick(4)) {
            case 0:
                change = "its end pulled";
                string.points.back() += glm::vec2(between(-30.0f, 30.0f), between(-30.0f, 30.0f));
                break;
            case 1:
                change = "laid out anew";
                string.points = wavy(pick(60) + 1);
                break;
            case 2:
                change = "made wider";
                string.width = between(2.0f, 20.0f);
                break;
            default:
                change = "its strip moved";
                app.world().get<fw::Transform>(strips[i])->translation +=
                    glm::vec3(between(-20.0f, 20.0f), between(-20.0f, 20.0f), 0.0f);
        }
        const std::string name = "step " + std::to_string(step) + ", a string " + change;
        // What expect_like_whole returns must stay below half of a 1280 by 720 frame, 460800.
        EXPECT_LT(fw::render_test::expect_like_whole(app, frame(), name), 1280 * 720 / 2) << name;
    }
}

}  // namespace

}  // namespace interactable::cable
