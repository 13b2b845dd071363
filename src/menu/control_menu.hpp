#pragma once

#include <cstddef>
#include <optional>

#include "framework/ecs/query.hpp"
#include "framework/ecs/system_param.hpp"
#include "framework/render/text.hpp"
#include "src/engine/cursor.hpp"
#include "src/engine/input_handler.hpp"
#include "src/menu/menu_manager.hpp"

namespace menu {

// System (Update): shows every action's binding in the controls menu, rebinds the action
// whose line was picked to the next input, and carries out the two exit lines. `picked` is
// the line released on: none while waiting for a pick.
void control_menu(fw::Res<engine::input_handler::InputHandler> input, fw::ResMut<engine::input_handler::InputMap> map,
                  fw::ResMut<MenuManager> menus, fw::Res<engine::Mouse> mouse,
                  fw::Query<fw::Text, fw::With<ControlMenu>> texts, fw::Local<std::optional<std::size_t>> picked);

}  // namespace menu
