#pragma once

#include "framework/assets/asset_server.hpp"
#include "framework/assets/assets.hpp"
#include "framework/ecs/system_param.hpp"
#include "framework/render/mesh.hpp"
#include "src/engine/input_handler.hpp"
#include "src/interactable/cable.hpp"
#include "src/menu/menu_manager.hpp"
#include "src/scene_manager/components.hpp"
#include "src/scene_manager/scene_manager.hpp"

namespace game {

// System (PreUpdate): once the scene is finished, and either it moves on by itself or
// `NextLevel` was just pressed, replaces it by the next scene and saves the progress; after
// the last scene, clears the story and opens the main menu.
void next_level(fw::Commands commands, fw::EventReader<scene_manager::FinishEvent> finished,
                fw::ResMut<scene_manager::SceneManager> manager, fw::Res<fw::AssetServer> assets,
                fw::Res<engine::input_handler::InputHandler> input, fw::ResMut<fw::Assets<fw::Mesh>> meshes,
                fw::ResMut<fw::Assets<interactable::cable::CableMat>> materials, fw::ResMut<menu::MenuManager> menus);

}  // namespace game
