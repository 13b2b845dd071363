#include "src/menu/control_menu.hpp"

#include <string>

#include "src/menu/menu_row.hpp"
#include "src/save.hpp"

namespace menu {

namespace {

using engine::input_handler::Action;
using engine::input_handler::action_count;
using engine::input_handler::index_of;

// The controls text is nine lines of 30 centred on y = 0, whatever the text says of itself.
constexpr float line_height = 30.0f;
constexpr std::size_t line_count = 9;
constexpr std::size_t exit_without_saving = 7;
constexpr std::size_t save_and_exit = 8;

}  // namespace

void control_menu(fw::Res<engine::input_handler::InputHandler> input, fw::ResMut<engine::input_handler::InputMap> map,
                  fw::ResMut<MenuManager> menus, fw::Res<engine::Mouse> mouse,
                  fw::Query<fw::Text, fw::With<ControlMenu>> texts, fw::Local<std::optional<std::size_t>> picked) {
    if (menus->current != MenuKind::Control) return;
    // In the frame the menu opens its text is not spawned yet.
    if (texts.is_empty()) return;
    fw::Text& text = texts.single();
    for (std::size_t k = 0; k < action_count; ++k) {
        text.sections[k].value = std::string(engine::input_handler::action_name(static_cast<Action>(k))) + " = " +
                                 engine::input_handler::describe_binding(map->bindings[k]) + "\n";
    }

    if (!*picked) {
        if (input->just_released[index_of(Action::MenuClick)]) {
            *picked = menu_row_at(line_height, mouse->position.y, line_count);
        }
        return;
    }
    const std::size_t line = **picked;
    if (line == exit_without_saving) {
        save::read_binds_file(*map);
        menus->current = MenuKind::Pause;
        picked->reset();
    } else if (line == save_and_exit) {
        save::save_binds(*map);
        menus->current = MenuKind::Pause;
        picked->reset();
    } else {
        text.sections[line].value = "Press the button you want to bind\n";
        // The click that picked the line came a frame earlier: `last_input` is this frame's.
        if (!input->last_input) return;
        map->bindings[line] = *input->last_input;
        picked->reset();
    }
}

}  // namespace menu
