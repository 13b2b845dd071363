/*
 * Wires the game into one `App`. It adds the plugins for the engine, the items, the scenes, the
 * cable material and the menus, then inserts the shared resources and schedules the game's own
 * systems by stage.
 */
#include "src/main/assemble.hpp"

#include "framework/render/color.hpp"
#include "framework/render/material.hpp"
#include "src/engine/engine_plugin.hpp"
#include "src/engine/input_handler.hpp"
#include "src/interactable/cable_material.hpp"
#include "src/interactable/interactable_plugin.hpp"
#include "src/main/display.hpp"
#include "src/main/next_level.hpp"
#include "src/main/script.hpp"
#include "src/main/setup.hpp"
#include "src/menu/menu_plugin.hpp"
#include "src/scene_manager/scene_manager.hpp"
#include "src/scene_manager/scene_plugin.hpp"

namespace game {

void assemble(fw::App& app) {
    // The cable material plugin receives the shader path and the layout, bind-group and bounds
    // functions from `cable_material()`.
    app.add_plugins(engine::EnginePlugin{}, interactable::InteractablePlugin{}, scene_manager::ScenePlugin{},
                    fw::Material2dPlugin<interactable::cable::CableMat>(interactable::cable::cable_material()),
                    menu::MenuPlugin{});
    app.insert_resource(fw::ClearColor{{0.215f, 0.215f, 0.215f, 1.0f}});
    app.insert_resource(engine::input_handler::InputMap{});
    // The scene manager starts at the first scene of `story()`, with nothing spawned or preloaded.
    app.insert_resource(scene_manager::SceneManager{.scenes = story(), .spawned = {}, .preloaded = {}, .current = 0});
    app.add_systems(fw::Startup, setup);
    // `next_level` runs in `PreUpdate`, before the `Update` systems that move and weld items,
    // while `display` runs after them in `PostUpdate`.
    app.add_systems(fw::PreUpdate, next_level);
    app.add_systems(fw::PostUpdate, display);
}

}  // namespace game
