/*
 * Plugin that adds the menu resource, the keybind load and the ten menu systems to the app.
 */
#include "src/menu/menu_plugin.hpp"

#include "framework/app/app.hpp"
#include "src/menu/control_menu.hpp"
#include "src/menu/despawn_menus.hpp"
#include "src/menu/menu_commands.hpp"
#include "src/menu/menu_manager.hpp"
#include "src/menu/spawn_menus.hpp"
#include "src/menu/text_select.hpp"
#include "src/save.hpp"

namespace menu {

void MenuPlugin::build(fw::App& app) {
    app.insert_resource(MenuManager{});
    // Run at start-up, so bindings from the file replace the defaults before any update reads
    // input.
    app.add_systems(fw::Startup, save::load_keybinds);
    app.add_systems(fw::Update, spawn_control_menu, despawn_control_menu, control_menu, spawn_pause_menu,
                    despawn_pause_menu, pause_menu, spawn_main_menu, despawn_main_menu, main_menu, text_select);
}

}  // namespace menu
