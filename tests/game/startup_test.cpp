/*
 * Tests the game's start-up, run by the first frame, and what it leaves behind: the main menu
 * open, the scene manager holding the story's scenes with none spawned, the sound handles, the
 * clear colour, and input bindings taken from "binds.sav" when that file reads back. The StartUp
 * fixture builds on GameApp. lasting() sorts every entity of the world into four slots (music,
 * dialogue box, camera, score) and fails on any entity it cannot place. expect_as_made checks the
 * components of those four. The last test loads and despawns scenes and switches menus, then
 * compares the slots by entity identity.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

#include "framework/assets/asset_server.hpp"
#include "framework/assets/assets.hpp"
#include "framework/audio/audio_player.hpp"
#include "framework/audio/playback_settings.hpp"
#include "framework/core/transform.hpp"
#include "framework/ecs/entity.hpp"
#include "framework/render/camera.hpp"
#include "framework/render/color.hpp"
#include "framework/render/mesh.hpp"
#include "framework/render/sprite.hpp"
#include "framework/render/text.hpp"
#include "framework/window/window.hpp"
#include "src/engine/input_handler.hpp"
#include "src/interactable/cable.hpp"
#include "src/interactable/sounds.hpp"
#include "src/menu/menu_manager.hpp"
#include "src/menu/ui_font.hpp"
#include "src/save.hpp"
#include "src/scene_manager/components.hpp"
#include "src/scene_manager/scene_manager.hpp"
#include "tests/game/game_app.hpp"

namespace game {

namespace {

using scene_manager::SceneManager;

// The four things that live for the whole run, as start-up leaves them.
struct Lasting {
    std::optional<fw::Entity> music{};
    std::optional<fw::Entity> dialogue_box{};
    std::optional<fw::Entity> camera{};
    std::optional<fw::Entity> score{};

    // The defaulted equality compares the slots one by one. Two Lasting values are equal only when
    // each slot holds the same entity or both are empty.
    friend bool operator==(const Lasting&, const Lasting&) = default;
};

class StartUp : public test_support::GameApp {
protected:
    // Each call runs one update with a 16 ms step. The tests call it before any check, because the
    // start-up work happens during that first update.
    void frame() { app.update(std::chrono::milliseconds(16)); }

    template <class T>
    std::string path_of(const fw::Handle<T>& asset) {
        // Looks up the path the asset server registered for the handle's id, so the tests can
        // check a handle by its file rather than by its numeric id.
        return resource<fw::AssetServer>().path(asset.id());
    }

    // Sorts every entity of the world into the four lasting ones, the window and the main
    // menu's; fails on anything else.
    Lasting lasting() {
        // Slots stay empty when start-up spawned nothing of that kind. expect_as_made then stops
        // on its first assertion.
        Lasting found;
        const fw::World& world = app.world();
        for (const fw::Entity entity : world.entities()) {
            // The window and the main menu's entities are expected in the world but are not among
            // the four, so they are passed over.
            if (world.has<fw::PrimaryWindow>(entity) || world.has<menu::MainMenu>(entity)) continue;
            // A sound effect playing out, such as a menu click, despawns itself.
            const auto* playback = world.get<fw::PlaybackSettings>(entity);
            // Only Despawn mode is skipped. The music loops, so it still reaches the slot choice
            // below.
            if (playback && playback->mode == fw::PlaybackMode::Despawn) continue;
            // The first component found in this order picks the slot. An entity with an
            // AudioPlayer counts as music even if it also had a Sprite; an entity matching none of
            // the four gets nullptr.
            std::optional<fw::Entity>* slot = world.has<fw::AudioPlayer>(entity)          ? &found.music
                                              : world.has<fw::Camera2d>(entity)           ? &found.camera
                                              : world.has<scene_manager::ScoreUI>(entity) ? &found.score
                                              : world.has<fw::Sprite>(entity)             ? &found.dialogue_box
                                                                                          : nullptr;
            if (!slot) {
                // The failure is recorded without stopping the loop, so every stray entity gets
                // reported.
                ADD_FAILURE() << "an entity that is neither lasting, the window nor the main menu's";
                continue;
            }
            // A second entity of a kind is reported and then overwrites the slot, so later checks
            // see the last one found.
            EXPECT_FALSE(slot->has_value()) << "two entities of one kind";
            *slot = entity;
        }
        return found;
    }

    // Checks what the lasting entities hold, as start-up made them.
    void expect_as_made(const Lasting& made) {
        // Asserting here stops the check before any empty optional below would be dereferenced.
        ASSERT_TRUE(made.music && made.dialogue_box && made.camera && made.score);
        const fw::World& world = app.world();

        const auto* music = world.get<fw::AudioPlayer>(*made.music);
        const auto* playback = world.get<fw::PlaybackSettings>(*made.music);
        ASSERT_TRUE(music && playback);
        // The music must loop at full volume and normal speed, and start unpaused.
        EXPECT_EQ(path_of(music->source), "sounds/Acoustic Circuits02.ogg");
        EXPECT_EQ(playback->mode, fw::PlaybackMode::Loop);
        EXPECT_EQ(playback->volume, 1.0f);
        EXPECT_EQ(playback->speed, 1.0f);
        EXPECT_FALSE(playback->paused);

        const auto* box = world.get<fw::Sprite>(*made.dialogue_box);
        const auto* box_at = world.get<fw::Transform>(*made.dialogue_box);
        ASSERT_TRUE(box && box_at);
        EXPECT_EQ(path_of(box->image), "sprites/dialouge_box.png");
        // The identity quaternion (w = 1) and unit scale mean the box is only moved, never turned
        // or stretched.
        EXPECT_EQ(box->color, fw::white);
        EXPECT_EQ(box_at->translation, glm::vec3(5.0f, -400.0f, 1.0f));
        EXPECT_EQ(box_at->rotation, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        EXPECT_EQ(box_at->scale, glm::vec3(1.0f));

        const auto* camera = world.get<fw::Camera2d>(*made.camera);
        const auto* camera_at = world.get<fw::Transform>(*made.camera);
        ASSERT_TRUE(camera && camera_at);
        // A near plane of -1000 and a far plane of 1000 bracket the depths the scenes use. The
        // camera sits at the origin.
        EXPECT_EQ(camera->near, -1000.0f);
        EXPECT_EQ(camera->far, 1000.0f);
        EXPECT_EQ(camera_at->translation, glm::vec3(0.0f));

        const auto* score = world.get<fw::Text>(*made.score);
        const auto* corner = world.get<fw::ScreenPosition>(*made.score);
        ASSERT_TRUE(score && corner);
        // The score text must have exactly two sections, each drawn in the UI font at size 50 in
        // white.
        ASSERT_EQ(score->sections.size(), 2u);
        // The test expects loading the UI font again to give a handle equal to the one the score
        // sections already hold.
        const fw::Handle<fw::Font> font = menu::load_ui_font(resource<fw::AssetServer>());
        for (const fw::TextSection& section : score->sections) {
            EXPECT_EQ(section.font, font);
            EXPECT_EQ(section.font_size, 50.0f);
            EXPECT_EQ(section.color, fw::white);
        }
        EXPECT_EQ(score->alignment, fw::TextAlignment::Center);
        // The score is anchored 5 units in from the right and bottom edges, with left and top left
        // unset.
        EXPECT_EQ(corner->right, std::optional(5.0f));
        EXPECT_EQ(corner->bottom, std::optional(5.0f));
        EXPECT_EQ(corner->left, std::nullopt);
        EXPECT_EQ(corner->top, std::nullopt);
    }
};

TEST_F(StartUp, OpensTheMainMenuOverTheLastingEntitiesAlone) {
    frame();

    // Calling lasting() here also fails the test on any entity outside the four, the window and
    // the main menu.
    expect_as_made(lasting());

    EXPECT_EQ(resource<menu::MenuManager>().current, std::optional(menu::MenuKind::Main));
    const SceneManager& manager = resource<SceneManager>();
    // All 28 scenes are known after start-up, but none is spawned or preloaded while the main menu
    // shows.
    EXPECT_EQ(manager.scenes.size(), 28u);
    EXPECT_EQ(manager.current, 0u);
    EXPECT_TRUE(manager.spawned.empty());
    EXPECT_TRUE(manager.preloaded.empty());

    const interactable::Sounds& sounds = resource<interactable::Sounds>();
    EXPECT_EQ(path_of(sounds.pickup_sound), "sounds/pickup.ogg");
    EXPECT_EQ(path_of(sounds.drop_sound), "sounds/drop.ogg");
    EXPECT_EQ(path_of(sounds.weld_sound), "sounds/weld.ogg");
    EXPECT_EQ(path_of(sounds.click_sound), "sounds/click.ogg");
    EXPECT_EQ(path_of(sounds.unweld_sound), "sounds/unweld.ogg");

    EXPECT_EQ(resource<fw::ClearColor>().color, (fw::Color{0.215f, 0.215f, 0.215f, 1.0f}));
    // No "binds.sav" in the working directory: the defaults stand.
    EXPECT_EQ(resource<engine::input_handler::InputMap>().bindings, engine::input_handler::InputMap{}.bindings);
}

// The bindings saved earlier replace the defaults at start-up; a file that cannot be read
// leaves the defaults, and the game starts all the same.
TEST_F(StartUp, TakesTheSavedBindingsOverTheDefaults) {
    using engine::input_handler::InputMap;
    // One keyboard and one mouse binding replace two entries of the defaults, so both kinds of
    // binding must survive the file round trip.
    InputMap saved;
    saved.bindings[1] = engine::input_handler::KeyboardBinding{fw::KeyCode::P};
    saved.bindings[6] = engine::input_handler::MouseBinding{{fw::MouseButtonKind::Middle, 0}};
    // The file is written before the first frame, because start-up reads it during that frame.
    save::save_binds(saved);
    frame();
    EXPECT_EQ(resource<InputMap>().bindings, saved.bindings);
    EXPECT_EQ(resource<menu::MenuManager>().current, std::optional(menu::MenuKind::Main));
}

TEST_F(StartUp, StartsOnTheDefaultsBesideADamagedBindsFile) {
    // Writes bytes that cannot be read back as bindings. Start-up must fall back to the defaults
    // and still reach the main menu.
    std::ofstream("binds.sav", std::ios::binary) << "not a binding";
    frame();
    EXPECT_EQ(resource<engine::input_handler::InputMap>().bindings, engine::input_handler::InputMap{}.bindings);
    EXPECT_EQ(resource<menu::MenuManager>().current, std::optional(menu::MenuKind::Main));
}

// Scenes come and go around them; the four stay as they were, and the music plays on.
TEST_F(StartUp, TheLastingEntitiesOutliveEveryScene) {
    frame();
    const Lasting made = lasting();

    // Loads these four scenes in turn, each followed by a frame, and checks that each one spawned
    // something.
    for (const std::uint64_t index : {0u, 4u, 13u, 15u}) {
        fw::Commands commands(app.world());
        scene_manager::load_scene(resource<SceneManager>(), index, commands, resource<fw::AssetServer>(),
                                  resource<fw::Assets<fw::Mesh>>(),
                                  resource<fw::Assets<interactable::cable::CableMat>>());
        frame();
        EXPECT_FALSE(resource<SceneManager>().spawned.empty()) << "scene " << index;
    }
    fw::Commands commands(app.world());
    // Despawns the last scene loaded, then passes through the pause menu back to the main menu
    // with a frame at each step.
    scene_manager::despawn_scene(resource<SceneManager>(), commands);
    resource<menu::MenuManager>().current = menu::MenuKind::Pause;
    frame();
    resource<menu::MenuManager>().current = menu::MenuKind::Main;
    frame();

    const Lasting after = lasting();
    // Comparing entity ids, not components, catches a lasting entity despawned and spawned again
    // with the same contents.
    EXPECT_TRUE(after == made) << "a lasting entity was replaced";
    expect_as_made(after);
}

}  // namespace

}  // namespace game
