#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/app/app.hpp"
#include "framework/assets/asset_plugin.hpp"
#include "framework/assets/asset_server.hpp"
#include "framework/ecs/events.hpp"
#include "framework/ecs/query.hpp"
#include "framework/input/input_plugin.hpp"
#include "framework/render/camera.hpp"
#include "framework/render/mesh.hpp"
#include "framework/render/text.hpp"
#include "framework/window/window_plugin.hpp"
#include "src/engine/cursor.hpp"
#include "src/engine/engine_plugin.hpp"
#include "src/engine/input_handler.hpp"
#include "src/interactable/cable.hpp"
#include "src/interactable/sounds.hpp"
#include "src/menu/menu_manager.hpp"
#include "src/menu/menu_plugin.hpp"
#include "src/scene_manager/scene_manager.hpp"
#include "tests/support/inbox.hpp"
#include "tests/support/working_folder.hpp"

namespace menu::test {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
using fw::test_support::Inbox;

// A fresh working directory for the save files, entered for the object's lifetime.
class WorkingDirectory : public game::test_support::WorkingFolder {
public:
    static void write(const std::string& name, const Bytes& bytes) {
        std::ofstream(name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static Bytes read(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    // The names of the files in the directory.
    std::vector<std::string> listing() const {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(path()))
            names.push_back(entry.path().filename());
        return names;
    }
};

// Component: what a test scene spawns: the index of its scene.
struct SceneMark {
    std::size_t scene = 0;
};

// A scene element that spawns one marked entity.
class MarkScene : public scene_manager::SceneElement {
public:
    explicit MarkScene(std::size_t scene) : scene_(scene) {}
    void spawn(std::vector<fw::Entity>& spawned, fw::Commands& commands, const fw::AssetServer&, fw::Assets<fw::Mesh>&,
               fw::Assets<interactable::cable::CableMat>&, float) const override {
        spawned.push_back(commands.spawn(SceneMark{scene_}).id());
    }
    void preload(const fw::AssetServer&, std::vector<fw::Handle<fw::Image>>&) const override {}

private:
    std::size_t scene_;
};

// The story's length: 28 scenes, each spawning its own mark.
inline scene_manager::SceneManager marked_story() {
    scene_manager::SceneManager manager;
    for (std::size_t i = 0; i < 28; ++i) {
        scene_manager::Scene scene;
        scene.elements.push_back(std::make_unique<MarkScene>(i));
        manager.scenes.push_back(std::move(scene));
    }
    return manager;
}

// What the start-up system does for the menus: the game opens on the main menu.
inline void open_main_menu(fw::ResMut<MenuManager> menus) { menus->current = MenuKind::Main; }

// The menus on a headless app with the engine services, the real font, a 28-scene story of
// marks and a virtual 1280 x 720 window whose cursor the tests move.
class MenuGame {
public:
    MenuGame() {
        app.add_plugins(fw::WindowPlugin("Menu test"), fw::InputPlugin{}, fw::AssetPlugin{}, engine::EnginePlugin{},
                        MenuPlugin{});
        app.add_event<interactable::SoundEvent>();
        fw::add_asset<fw::Mesh>(app);
        fw::add_asset<interactable::cable::CableMat>(app);
        app.insert_resource(engine::input_handler::InputMap{});
        app.insert_resource(marked_story());
        app.add_systems(fw::Startup, open_main_menu);
        app.world().spawn(fw::Camera2d{});
    }

    void frame() { app.update(fw::seconds(0.016)); }
    void frames(int count) {
        for (int i = 0; i < count; ++i) frame();
    }

    // Puts the window cursor over world height `y`, at world x `x`.
    void cursor_at(float y, float x = 0.0f) {
        fw::Query<fw::Window, fw::With<fw::PrimaryWindow>>(app.world()).single().cursor_position =
            glm::dvec2(640.0 + x, 360.0 - y);
    }
    void mouse_button(fw::MouseButtonKind kind, fw::ButtonState state) {
        app.world().resource<fw::Events<fw::MouseButtonInput>>()->send({{kind, 0}, state});
    }
    void left(fw::ButtonState state) { mouse_button(fw::MouseButtonKind::Left, state); }
    void key(fw::KeyCode code, fw::ButtonState state) {
        app.world().resource<fw::Events<fw::KeyboardInput>>()->send({code, state});
    }
    // A left click pressed and released in one frame over height `y`.
    void click_at(float y) {
        cursor_at(y);
        left(fw::ButtonState::Pressed);
        left(fw::ButtonState::Released);
        frame();
    }
    // Clicks over height `y` and runs the frames after it in which the menus change over.
    void choose(float y) {
        click_at(y);
        frames(2);
    }

    // Lets every requested file arrive, so that no report of a failed load is still to come.
    void settle_assets() {
        app.world().resource<fw::AssetServer>()->wait_idle();
        frame();
    }
    // From play into the pause menu by the menu key, its screen built.
    void pause() {
        key(fw::KeyCode::Escape, fw::ButtonState::Pressed);
        frame();
        key(fw::KeyCode::Escape, fw::ButtonState::Released);
        frame();
    }

    std::optional<MenuKind>& current() { return app.world().resource<MenuManager>()->current; }
    engine::input_handler::InputMap& map() { return *app.world().resource<engine::input_handler::InputMap>(); }
    scene_manager::SceneManager& scenes() { return *app.world().resource<scene_manager::SceneManager>(); }

    // The scenes whose marks exist.
    std::vector<std::size_t> marked_scenes() {
        std::vector<std::size_t> found;
        for (const SceneMark& mark : fw::Query<const SceneMark>(app.world())) found.push_back(mark.scene);
        return found;
    }
    template <class Marker>
    std::size_t count() {
        std::size_t n = 0;
        for ([[maybe_unused]] const fw::Entity entity : fw::Query<fw::Entity, fw::With<Marker>>(app.world())) ++n;
        return n;
    }
    // The lines of the one text with `Marker`.
    template <class Marker>
    std::vector<std::string> lines() {
        std::vector<std::string> values;
        for (const fw::TextSection& section :
             fw::Query<const fw::Text, fw::With<Marker>>(app.world()).single().sections) {
            values.push_back(section.value);
        }
        return values;
    }

    fw::App app;
};

}  // namespace menu::test
