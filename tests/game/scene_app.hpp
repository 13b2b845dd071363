#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "framework/app/app.hpp"
#include "framework/assets/asset_plugin.hpp"
#include "framework/audio/audio_player.hpp"
#include "framework/audio/audio_plugin.hpp"
#include "framework/core/core_plugin.hpp"
#include "framework/input/input_plugin.hpp"
#include "framework/render/camera.hpp"
#include "framework/render/material.hpp"
#include "framework/render/mesh.hpp"
#include "framework/window/window_plugin.hpp"
#include "src/engine/engine_plugin.hpp"
#include "src/engine/input_handler.hpp"
#include "src/interactable/cable.hpp"
#include "src/interactable/cable_material.hpp"
#include "src/interactable/interactable_plugin.hpp"
#include "src/interactable/sounds.hpp"
#include "src/menu/menu_manager.hpp"
#include "src/scene_manager/scene_manager.hpp"
#include "src/scene_manager/scene_plugin.hpp"
#include "tests/support/working_folder.hpp"

namespace scene_test {

namespace fs = std::filesystem;

using scene_manager::Scene;
using scene_manager::SceneElement;
using scene_manager::SceneManager;
using CableMats = fw::Assets<interactable::cable::CableMat>;

// A scene of the given elements, in script order.
template <class... E>
Scene scene(const bool auto_advance, E... elements) {
    Scene made{.auto_advance = auto_advance};
    (made.elements.push_back(std::make_unique<E>(std::move(elements))), ...);
    return made;
}

// A story of the given scenes.
template <class... S>
std::vector<Scene> story(S... scenes) {
    std::vector<Scene> made;
    (made.push_back(std::move(scenes)), ...);
    return made;
}

// A headless game without its script and menus: a virtual window with a camera at the
// origin, the real assets, the engine services, the interactables and the scene plugin, the
// mesh and cable-material stores, no menu open. Each test runs in a working directory of
// its own, where "progress.sav" goes.
class SceneApp : public ::testing::Test {
protected:
    SceneApp() {
        app.add_plugins(fw::CorePlugin{}, fw::WindowPlugin("Scene test"), fw::AssetPlugin(fw::default_assets_root()),
                        fw::InputPlugin{}, fw::AudioPlugin{}, engine::EnginePlugin{},
                        interactable::InteractablePlugin{}, scene_manager::ScenePlugin{},
                        fw::Material2dPlugin<interactable::cable::CableMat>(interactable::cable::cable_material()));
        fw::add_asset<fw::Mesh>(app);
        app.insert_resource(engine::input_handler::InputMap{});
        app.insert_resource(menu::MenuManager{});
        app.insert_resource(interactable::Sounds{});
        app.insert_resource(SceneManager{});
        app.world().spawn(fw::Camera2d{}, fw::Transform{});
    }

    fw::World& world() { return app.world(); }
    SceneManager& manager() { return *world().resource<SceneManager>(); }
    const fw::AssetServer& assets() { return *world().resource<fw::AssetServer>(); }
    // The entities but the sound effects playing, which go by themselves.
    std::size_t entity_count() {
        std::size_t count = 0;
        for (const fw::Entity entity : world().entities()) count += !world().has<fw::AudioPlayer>(entity);
        return count;
    }

    // Hands `act` deferred commands and the stores that spawning takes, then applies the
    // commands, as the end of a schedule does.
    template <class F>
    void with_commands(F act) {
        fw::Commands commands(world());
        act(commands, assets(), *world().resource<fw::Assets<fw::Mesh>>(), *world().resource<CableMats>());
        world().apply_commands();
    }

    // Spawns `element` at depth `z` and returns what it listed.
    std::vector<fw::Entity> spawn(const SceneElement& element, const float z) {
        std::vector<fw::Entity> spawned;
        with_commands([&](fw::Commands& commands, const fw::AssetServer& server, fw::Assets<fw::Mesh>& meshes,
                          CableMats& materials) { element.spawn(spawned, commands, server, meshes, materials, z); });
        return spawned;
    }

    // `load_scene` as the menus call it, its commands applied.
    void load(const std::uint64_t index) {
        with_commands([&](fw::Commands& commands, const fw::AssetServer& server, fw::Assets<fw::Mesh>& meshes,
                          CableMats& materials) {
            scene_manager::load_scene(manager(), index, commands, server, meshes, materials);
        });
    }

    // A frame of `seconds`.
    void frame(const double seconds = 1.0 / 60.0) { app.update(fw::seconds(seconds)); }

    template <class E>
    void send(E event) {
        world().resource<fw::Events<E>>()->send(std::move(event));
    }
    // A press and release of `key`, arriving before the next frame.
    void tap(const fw::KeyCode key) {
        send(fw::KeyboardInput{key, fw::ButtonState::Pressed});
        send(fw::KeyboardInput{key, fw::ButtonState::Released});
    }

    // The byte of "progress.sav", or none without the file.
    static std::optional<std::uint8_t> saved_progress() {
        std::ifstream in("progress.sav", std::ios::binary);
        if (!in) return std::nullopt;
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        if (bytes.size() != 1)
            throw std::runtime_error("progress.sav holds " + std::to_string(bytes.size()) + " bytes");
        return static_cast<std::uint8_t>(bytes[0]);
    }

    template <class T>
    T* get(const fw::Entity entity) {
        return world().get<T>(entity);
    }

    game::test_support::WorkingFolder folder;  // the working directory, where "progress.sav" goes
    fw::App app;
};

}  // namespace scene_test
