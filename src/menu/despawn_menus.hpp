#pragma once

#include "framework/ecs/commands.hpp"
#include "framework/ecs/entity.hpp"
#include "framework/ecs/query.hpp"
#include "framework/ecs/system_param.hpp"
#include "src/menu/menu_manager.hpp"

namespace menu {

// System (Update): removes every main menu entity while another menu, or none, is current.
void despawn_main_menu(fw::Commands commands, fw::Query<fw::Entity, fw::With<MainMenu>> entities,
                       fw::Res<MenuManager> menus);

// System (Update): removes every pause menu entity while another menu, or none, is current.
void despawn_pause_menu(fw::Commands commands, fw::Query<fw::Entity, fw::With<PauseMenu>> entities,
                        fw::Res<MenuManager> menus);

// System (Update): removes every controls menu entity while another menu, or none, is current.
void despawn_control_menu(fw::Commands commands, fw::Query<fw::Entity, fw::With<ControlMenu>> entities,
                          fw::Res<MenuManager> menus);

}  // namespace menu
