#pragma once

#include "framework/assets/asset_server.hpp"
#include "framework/ecs/commands.hpp"
#include "framework/ecs/system_param.hpp"
#include "src/menu/menu_manager.hpp"

namespace game {

// System (Startup): what lives for the whole run: the sound effects, the music, the
// dialogue box, the camera and the score text; then it opens the main menu.
void setup(fw::Commands commands, fw::Res<fw::AssetServer> assets, fw::ResMut<menu::MenuManager> menus);

}  // namespace game
