/*
 * Three update systems, one for each menu, that clear that menu's screen whenever it is not the
 * current one. They run every frame through one template over the marker type, so a screen tagged
 * with a marker lasts only while `MenuManager::current` names its menu.
 */
#include "src/menu/despawn_menus.hpp"

namespace menu {

namespace {

// Menu entities have no children, so a plain despawn removes all of a screen.
template <class Marker>
void despawn_unless(fw::Commands& commands, const fw::Query<fw::Entity, fw::With<Marker>>& entities,
                    const MenuManager& menus, const MenuKind kind) {
    // While this menu is open its entities stay.
    if (menus.current == kind) return;
    // The despawn is a command, so the entities go when the commands are applied, not during this
    // loop.
    for (const fw::Entity entity : entities) commands.entity(entity).despawn();
}

}  // namespace

void despawn_main_menu(fw::Commands commands, fw::Query<fw::Entity, fw::With<MainMenu>> entities,
                       fw::Res<MenuManager> menus) {
    despawn_unless(commands, entities, *menus, MenuKind::Main);
}

void despawn_pause_menu(fw::Commands commands, fw::Query<fw::Entity, fw::With<PauseMenu>> entities,
                        fw::Res<MenuManager> menus) {
    despawn_unless(commands, entities, *menus, MenuKind::Pause);
}

void despawn_control_menu(fw::Commands commands, fw::Query<fw::Entity, fw::With<ControlMenu>> entities,
                          fw::Res<MenuManager> menus) {
    despawn_unless(commands, entities, *menus, MenuKind::Control);
}

}  // namespace menu
