/*
 * Defines two scene descriptions as plain data (generated pictures, lines of text, sagging cables
 * and a striped cable image) and spawns a description into a framework app as sprites, text
 * entities and ribbon meshes. Screen text and cable entities also carry a copy of their value. The
 * two Update systems that spawn_scene adds write those copies back every frame, so the renderer
 * receives new values though nothing changes. Images, meshes and materials go into the app's asset
 * stores; the shape itself is only read.
 */
#include "bench/render/scene.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "examples/render_example.hpp"
#include "framework/assets/assets.hpp"
#include "framework/ecs/query.hpp"
#include "framework/ecs/system_param.hpp"
#include "framework/render/material.hpp"
#include "framework/render/mesh.hpp"
#include "framework/render/sprite.hpp"
#include "framework/render/text.hpp"

namespace bench {

namespace {

// Component: the string a text is given again every frame, as the game's score display does.
struct RewrittenText {
    // The value written into the text's first section every frame.
    std::string line;
};

// Component: the points a cable's material is given again every frame, as the game's cables do.
struct RewrittenCable {
    // The points written into the cable's material every frame.
    std::vector<glm::vec2> points;
};

// A picture of `width` x `height` whose colour comes from `seed`, in blocks of `block`
// texels, fading out over `soft` texels at its edges (none for an opaque picture).
fw::Image picture(std::uint32_t width, std::uint32_t height, std::uint32_t seed, std::uint32_t block, float soft) {
    // Four bytes per texel. Widening width to size_t before multiplying keeps the byte count from
    // overflowing 32 bits.
    fw::Image image{width, height, std::vector<std::uint8_t>(std::size_t{width} * height * 4)};
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            // Constant across each block-by-block square, so the picture shows flat tiles.
            const std::uint32_t cell = (x / block) * 7 + (y / block) * 13 + seed * 29;
            std::uint8_t* texel = &image.pixels[(std::size_t{y} * width + x) * 4];
            // Each channel lies in 60..239.
            texel[0] = static_cast<std::uint8_t>(60 + (cell * 37) % 180);
            texel[1] = static_cast<std::uint8_t>(60 + (cell * 53) % 180);
            texel[2] = static_cast<std::uint8_t>(60 + (cell * 71) % 180);
            // Distance in texels to the nearest border. With soft 12, a texel 3 in from an edge
            // gets alpha 3 / 12 = 0.25, stored as 64.
            const float edge = static_cast<float>(std::min({x, y, width - 1 - x, height - 1 - y}));
            const float alpha = soft > 0.0f ? std::clamp(edge / soft, 0.0f, 1.0f) : 1.0f;
            texel[3] = static_cast<std::uint8_t>(std::lround(255.0f * alpha));
        }
    }
    return image;
}

// A sagging cable from `from` to `to` of `count` points.
std::vector<glm::vec2> sag(glm::vec2 from, glm::vec2 to, float depth, std::size_t count) {
    std::vector<glm::vec2> points(count);
    for (std::size_t i = 0; i < count; ++i) {
        // t runs from 0 to 1, which needs at least two points.
        const float t = static_cast<float>(i) / static_cast<float>(count - 1);
        // The sine dips most at the middle: the story's top cable, from y 200 with depth 120,
        // hangs to about y 80 halfway.
        points[i] = from + (to - from) * t - glm::vec2(0.0f, depth * std::sin(t * 3.14159265f));
    }
    return points;
}

// The cables' picture: warm and cool bulbs on a dark wire, as the example's ribbon shows.
fw::Image bulbs() {
    // Every byte starts at 255, so every texel is opaque.
    fw::Image image{8, 2, std::vector<std::uint8_t>(8 * 2 * 4, 255)};
    for (std::uint32_t x = 0; x < 8; ++x) {
        for (std::uint32_t y = 0; y < 2; ++y) {
            std::uint8_t* texel = &image.pixels[(y * 8 + x) * 4];
            // Even columns are bulbs shading from (255, 90, 80) at x 0 to (15, 210, 200) at x 6.
            // Odd columns are dark wire, and both rows match.
            const bool bulb = x % 2 == 0;
            texel[0] = bulb ? static_cast<std::uint8_t>(255 - 40 * x) : 30;
            texel[1] = bulb ? static_cast<std::uint8_t>(90 + 20 * x) : 30;
            texel[2] = bulb ? static_cast<std::uint8_t>(80 + 20 * x) : 30;
        }
    }
    return image;
}

void rewrite_texts(fw::Query<fw::Text, const RewrittenText> texts) {
    // Only section 0 is rewritten; spawn_scene gives each text exactly one section.
    for (auto [text, rewritten] : texts) text.sections[0].value = rewritten.line;
}

void rewrite_cables(fw::Query<const fw::MeshMaterial2d<example::RibbonMat>, const RewrittenCable> cables,
                    fw::ResMut<fw::Assets<example::RibbonMat>> materials) {
    for (auto [material, rewritten] : cables) {
        // A material that is no longer in the store is skipped.
        if (example::RibbonMat* value = materials->get_mut(material.material)) value->points = rewritten.points;
    }
}

}  // namespace

// Image 0 is the opaque background at depth 0. Images 1 to 6 are the soft-edged kinds, each placed
// at a depth equal to its kind.
SceneShape story_scene() {
    SceneShape shape;
    shape.images.push_back(picture(640, 360, 0, 4, 0.0f));
    shape.pictures.push_back({0, {0.0f, 0.0f, 0.0f}});
    for (std::uint32_t kind = 1; kind <= 6; ++kind) shape.images.push_back(picture(100, 100, kind, 4, 12.0f));
    // A six-by-five grid: i 29 lands at x = -550 + 5 * 220 = 550, y = -260 + 4 * 130 = 260.
    for (std::uint32_t i = 0; i < 30; ++i) {
        const float x = -550.0f + static_cast<float>(i % 6) * 220.0f;
        const float y = -260.0f + static_cast<float>(i / 6) * 130.0f;
        const std::size_t kind = i % 6 + 1;
        shape.pictures.push_back({kind, {x, y, static_cast<float>(kind)}});
    }
    for (int i = 0; i < 8; ++i) {
        // Lines step down 36 px from y 280, so the eighth sits at 28.
        shape.texts.push_back({"Line " + std::to_string(i) + ": the string of lights is tangled again",
                               20.0f,
                               {-200.0f, 280.0f - 36.0f * static_cast<float>(i), 10.0f}});
    }
    shape.texts.push_back({"Score: 12", 50.0f, {10.0f, 10.0f, 0.0f}, true});
    // Each cable has 200 points, width 10 and depth 8.
    shape.cables.push_back({sag({-560.0f, 200.0f}, {560.0f, 200.0f}, 120.0f, 200), 10.0f, 8.0f});
    shape.cables.push_back({sag({-560.0f, -40.0f}, {560.0f, -40.0f}, 90.0f, 200), 10.0f, 8.0f});
    shape.cable_picture = bulbs();
    return shape;
}

SceneShape puzzle_scene() {
    SceneShape shape;
    shape.images.push_back(picture(900, 300, 0, 2, 0.0f));
    shape.pictures.push_back({0, {0.0f, -40.0f, 1.0f}});
    for (std::uint32_t kind = 1; kind <= 5; ++kind) shape.images.push_back(picture(48, 32, kind, 2, 2.0f));
    for (std::uint32_t i = 0; i < 40; ++i) {
        const float x = -520.0f + static_cast<float>(i % 10) * 115.0f;
        // Parts 0 to 19 form rows at y 250 and 200. Parts 20 to 39 form rows at -120 and -160,
        // below the board's centre of -40.
        const float y =
            i < 20 ? 250.0f - static_cast<float>(i / 10) * 50.0f : -40.0f - static_cast<float>(i / 10) * 40.0f;
        const std::size_t kind = i % 5 + 1;
        shape.pictures.push_back({kind, {x, y, 1.0f + static_cast<float>(kind)}});
    }
    shape.texts.push_back({"Put the chips where the blueprint shows them", 20.0f, {0.0f, -300.0f, 10.0f}});
    // The puzzle has no cables, but spawn_scene still adds this picture to the image store.
    shape.cable_picture = bulbs();
    return shape;
}

SpawnedScene spawn_scene(fw::App& app, const SceneShape& shape, const fw::Handle<fw::Font>& font) {
    fw::World& world = app.world();
    auto& images = *world.resource<fw::Assets<fw::Image>>();
    std::vector<fw::Handle<fw::Image>> handles;
    // Parallel to shape.images, so picture.image indexes both.
    for (const fw::Image& image : shape.images) handles.push_back(images.add(image));
    SpawnedScene spawned;
    for (const ScenePicture& picture : shape.pictures) {
        // With a single picture, the min makes that picture the dragged one.
        const fw::Entity entity =
            world.spawn(fw::Sprite{.image = handles[picture.image]}, fw::Transform::from_translation(picture.position));
        // The first picture is the background or the board; the next one is dragged.
        if (&picture == &shape.pictures[std::min<std::size_t>(1, shape.pictures.size() - 1)]) spawned.dragged = entity;
    }
    for (const SceneText& text : shape.texts) {
        fw::Text value{.sections = {{text.line, font, text.size, fw::black}}};
        // World text keeps a Transform. Screen text is placed by its right and bottom margins and
        // is the only text given a RewrittenText.
        if (!text.on_screen) {
            world.spawn(std::move(value), fw::Transform::from_translation(text.position));
            continue;
        }
        world.spawn(std::move(value), fw::ScreenPosition{.right = text.position.x, .bottom = text.position.y},
                    RewrittenText{text.line});
    }
    auto& meshes = *world.resource<fw::Assets<fw::Mesh>>();
    auto& cables = *world.resource<fw::Assets<example::RibbonMat>>();
    // One image handle is shared by every cable's material.
    const fw::Handle<fw::Image> cable_picture = images.add(shape.cable_picture);
    for (const SceneCable& cable : shape.cables) {
        // The strip mesh has as many positions as the cable has points, and the material carries
        // the points themselves.
        world.spawn(fw::Mesh2d{meshes.add(example::ribbon_strip(cable.points.size()))},
                    fw::MeshMaterial2d<example::RibbonMat>{cables.add({cable_picture, cable.points, cable.width})},
                    fw::Transform::from_xyz(0.0f, 0.0f, cable.depth), RewrittenCable{cable.points});
    }
    // The systems query by component, so they act on every matching entity in the app.
    app.add_systems(fw::Update, rewrite_texts, rewrite_cables);
    return spawned;
}

}  // namespace bench
