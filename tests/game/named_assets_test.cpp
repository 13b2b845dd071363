// Everything the game asks its assets folder for, found where the game asks for it: the sounds,
// the music, the dialogue box and the font at start-up, the cable material's shader, the menus'
// pictures, and every picture of every scene of the story. Each file must be there and decode.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "framework/assets/asset_server.hpp"
#include "framework/assets/assets.hpp"
#include "framework/assets/load_state.hpp"
#include "framework/assets/shader.hpp"
#include "framework/audio/audio_player.hpp"
#include "framework/ecs/commands.hpp"
#include "framework/render/material.hpp"
#include "framework/render/mesh.hpp"
#include "framework/render/sprite.hpp"
#include "framework/render/text.hpp"
#include "src/interactable/cable.hpp"
#include "src/interactable/cable_material.hpp"
#include "src/interactable/sounds.hpp"
#include "src/menu/menu_manager.hpp"
#include "src/scene_manager/scene_manager.hpp"
#include "tests/game/game_app.hpp"

namespace game {

namespace {

using interactable::cable::CableMat;

class NamedAssets : public test_support::GameApp {
protected:
    // A frame in which the game asks for what it shows, then every requested file arrives:
    // the loads finish and the next frame takes them in.
    void settle() {
        app.update(std::chrono::milliseconds(16));
        resource<fw::AssetServer>().wait_idle();
        app.update(std::chrono::milliseconds(16));
    }

    template <class T>
    void expect_loaded(const fw::Handle<T>& handle) {
        const fw::AssetServer& assets = resource<fw::AssetServer>();
        EXPECT_EQ(assets.load_state(handle), fw::LoadState::Loaded) << '"' << assets.path(handle.id()) << '"';
        ++checked;
    }

    // Every picture, sound and font that the world's entities hold, and each string's picture.
    void expect_all_loaded() {
        const fw::World& world = app.world();
        const auto& materials = resource<fw::Assets<CableMat>>();
        for (const fw::Entity entity : world.entities()) {
            if (const auto* sprite = world.get<fw::Sprite>(entity)) expect_loaded(sprite->image);
            if (const auto* player = world.get<fw::AudioPlayer>(entity)) expect_loaded(player->source);
            if (const auto* text = world.get<fw::Text>(entity)) {
                for (const fw::TextSection& section : text->sections) expect_loaded(section.font);
            }
            if (const auto* strip = world.get<fw::MeshMaterial2d<CableMat>>(entity)) {
                const CableMat* material = materials.get(strip->material);
                ASSERT_NE(material, nullptr);
                expect_loaded(material->texture);
            }
        }
    }

    int checked = 0;
};

TEST_F(NamedAssets, EverythingTheGameAsksForIsThereAndDecodes) {
    const fw::Handle<fw::Shader> cable_shader =
        resource<fw::AssetServer>().load<fw::Shader>(interactable::cable::cable_material().shader_path);
    settle();
    const interactable::Sounds& sounds = resource<interactable::Sounds>();
    for (const auto* sound :
         {&sounds.pickup_sound, &sounds.drop_sound, &sounds.weld_sound, &sounds.click_sound, &sounds.unweld_sound}) {
        expect_loaded(*sound);
    }
    expect_loaded(cable_shader);
    {
        SCOPED_TRACE("start-up and the main menu");
        expect_all_loaded();
    }
    for (const menu::MenuKind kind : {menu::MenuKind::Pause, menu::MenuKind::Control}) {
        SCOPED_TRACE(kind == menu::MenuKind::Pause ? "the pause menu" : "the controls menu");
        resource<menu::MenuManager>().current = kind;
        settle();
        expect_all_loaded();
    }
    resource<menu::MenuManager>().current.reset();

    scene_manager::SceneManager& manager = resource<scene_manager::SceneManager>();
    for (std::uint64_t index = 0; index < manager.scenes.size(); ++index) {
        SCOPED_TRACE("scene " + std::to_string(index));
        fw::Commands commands(app.world());
        scene_manager::load_scene(manager, index, commands, resource<fw::AssetServer>(),
                                  resource<fw::Assets<fw::Mesh>>(), resource<fw::Assets<CableMat>>());
        app.world().apply_commands();
        settle();
        expect_all_loaded();
    }
    // Five sounds and the shader, then at least a picture or a line for every scene.
    EXPECT_GT(checked, 6 + static_cast<int>(manager.scenes.size()));
}

}  // namespace

}  // namespace game
