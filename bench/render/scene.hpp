#pragma once

#include <cstddef>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "framework/app/app.hpp"
#include "framework/assets/font.hpp"
#include "framework/assets/handle.hpp"
#include "framework/assets/image.hpp"
#include "framework/ecs/entity.hpp"

namespace bench {

// One of the scene's images drawn at its own size, centred on `position`.
struct ScenePicture {
    std::size_t image = 0;
    glm::vec3 position{0.0f};
};

// One line of text: in the world centred on `position`, or on the screen `position.x` and
// `position.y` from the window's right and bottom edges.
struct SceneText {
    std::string line{};
    float size = 20.0f;
    glm::vec3 position{0.0f};
    bool on_screen = false;
};

// A cable through `points`, drawn with the example's ribbon material.
struct SceneCable {
    std::vector<glm::vec2> points{};
    float width = 10.0f;
    float depth = 0.0f;
};

// What one of the game's screens holds, as plain data that both the framework and the
// hand-written reference draw.
struct SceneShape {
    std::vector<fw::Image> images{};
    std::vector<ScenePicture> pictures{};
    std::vector<SceneText> texts{};
    std::vector<SceneCable> cables{};
    fw::Image cable_picture{};
};

// A story scene: a 640 x 360 background, 30 soft-edged pictures of 100 x 100 (six images,
// each at a depth of its own as the scenes place their elements), eight lines of 20-px
// dialogue, the 50-px score in the corner and two cables of 200 points.
SceneShape story_scene();

// A puzzle scene: a 900 x 300 board, 40 small parts (five kinds, as a board's repeated
// parts) and one line of 20-px text.
SceneShape puzzle_scene();

// The scene's entities in the app, and the picture the player is dragging.
struct SpawnedScene {
    fw::Entity dragged{};
};

// Spawns `shape` into `app`, which has the renderer, the ribbon material and a camera. Adds
// the systems that rewrite, every frame, what the game rewrites every frame with the same
// values: the screen text's string and each cable's points.
SpawnedScene spawn_scene(fw::App& app, const SceneShape& shape, const fw::Handle<fw::Font>& font);

}  // namespace bench
