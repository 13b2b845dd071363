#pragma once

#include "framework/app/app.hpp"
#include "framework/assets/asset_server.hpp"
#include "framework/assets/assets.hpp"
#include "framework/ecs/commands.hpp"
#include "framework/ecs/events.hpp"
#include "framework/ecs/query.hpp"
#include "framework/ecs/system_param.hpp"
#include "framework/render/mesh.hpp"
#include "framework/render/text.hpp"
#include "src/engine/cursor.hpp"
#include "src/engine/input_handler.hpp"
#include "src/interactable/cable.hpp"
#include "src/menu/menu_manager.hpp"
#include "src/scene_manager/scene_manager.hpp"

namespace menu {

// System (Update): carries out the main menu line released on: Continue from the saved
// scene, New Game, Controls, or Save and Quit.
void main_menu(fw::Query<const fw::Text, fw::With<MainMenu>> texts, fw::Res<engine::Mouse> mouse,
               fw::Res<engine::input_handler::InputHandler> input, fw::ResMut<MenuManager> menus,
               fw::ResMut<scene_manager::SceneManager> scenes, fw::Res<fw::AssetServer> assets,
               fw::ResMut<fw::Assets<fw::Mesh>> meshes, fw::ResMut<fw::Assets<interactable::cable::CableMat>> materials,
               fw::Commands commands, fw::EventWriter<fw::AppExit> exit);

// System (Update): carries out the pause menu line released on: Resume, Main Menu,
// Controls, or Save and Quit.
void pause_menu(fw::Query<const fw::Text, fw::With<PauseMenu>> texts, fw::Res<engine::Mouse> mouse,
                fw::Res<engine::input_handler::InputHandler> input, fw::ResMut<MenuManager> menus,
                fw::ResMut<scene_manager::SceneManager> scenes, fw::Commands commands,
                fw::EventWriter<fw::AppExit> exit);

}  // namespace menu
