#pragma once

#include <optional>

#include "framework/assets/asset_server.hpp"
#include "framework/ecs/commands.hpp"
#include "framework/ecs/system_param.hpp"
#include "src/engine/input_handler.hpp"
#include "src/menu/menu_manager.hpp"

namespace menu {

// System (Update): builds the main menu's screen each time `Main` becomes the current menu.
void spawn_main_menu(fw::Commands commands, fw::Res<fw::AssetServer> assets, fw::Res<MenuManager> menus,
                     fw::Local<std::optional<MenuKind>> seen);

// System (Update): opens the pause menu on a press of `Menu` during play, and builds its
// screen each time `Pause` becomes the current menu.
void spawn_pause_menu(fw::Commands commands, fw::Res<engine::input_handler::InputHandler> input,
                      fw::Res<fw::AssetServer> assets, fw::ResMut<MenuManager> menus,
                      fw::Local<std::optional<MenuKind>> seen);

// System (Update): builds the controls menu's screen each time `Control` becomes the current menu.
void spawn_control_menu(fw::Commands commands, fw::Res<fw::AssetServer> assets, fw::Res<MenuManager> menus,
                        fw::Local<std::optional<MenuKind>> seen);

}  // namespace menu
