#include "src/menu/menu_commands.hpp"

#include <cstddef>
#include <cstdint>
#include <optional>

#include "framework/ecs/fail.hpp"
#include "src/menu/menu_row.hpp"
#include "src/save.hpp"

namespace menu {

namespace {

using engine::input_handler::Action;
using engine::input_handler::index_of;

// The line of the menu's one text that `MenuClick` was released on this frame, if any.
template <class Marker>
std::optional<std::size_t> released_row(const fw::Query<const fw::Text, fw::With<Marker>>& texts,
                                        const engine::Mouse& mouse, const engine::input_handler::InputHandler& input) {
    const fw::Text* only = nullptr;
    for (const fw::Text& text : texts) {
        // Before its text exists, or beside a second one, the menu takes no command.
        if (only) return std::nullopt;
        only = &text;
    }
    if (!only || only->sections.empty()) return std::nullopt;
    const std::optional<std::size_t> row =
        menu_row_at(only->sections.front().font_size, mouse.position.y, only->sections.size());
    if (!row || !input.just_released[index_of(Action::MenuClick)]) return std::nullopt;
    return row;
}

// Lines 2 and 3 are the same in both menus; a line past them is a broken invariant.
void controls_or_quit(const std::size_t row, MenuManager& menus, fw::EventWriter<fw::AppExit>& exit) {
    if (row == 2) {
        menus.current = MenuKind::Control;
        return;
    }
    // Progress and bindings are saved as they change: nothing is left to write.
    if (row == 3) {
        exit.send(fw::AppExit{});
        return;
    }
    fw::fail("menu index has escaped bounds");
}

}  // namespace

void main_menu(fw::Query<const fw::Text, fw::With<MainMenu>> texts, fw::Res<engine::Mouse> mouse,
               fw::Res<engine::input_handler::InputHandler> input, fw::ResMut<MenuManager> menus,
               fw::ResMut<scene_manager::SceneManager> scenes, fw::Res<fw::AssetServer> assets,
               fw::ResMut<fw::Assets<fw::Mesh>> meshes, fw::ResMut<fw::Assets<interactable::cable::CableMat>> materials,
               fw::Commands commands, fw::EventWriter<fw::AppExit> exit) {
    if (menus->current != MenuKind::Main) return;
    const std::optional<std::size_t> row = released_row(texts, *mouse, *input);
    if (!row) return;
    if (*row == 0) {
        menus->current.reset();
        std::uint64_t index = save::read_progress();
        // A byte that names no scene comes from elsewhere; start from the beginning.
        if (index >= scenes->scenes.size()) index = 0;
        scene_manager::load_scene(*scenes, index, commands, *assets, *meshes, *materials);
        return;
    }
    if (*row == 1) {
        scene_manager::load_scene(*scenes, 0, commands, *assets, *meshes, *materials);
        save::save_progress(0);
        menus->current.reset();
        return;
    }
    controls_or_quit(*row, *menus, exit);
}

void pause_menu(fw::Query<const fw::Text, fw::With<PauseMenu>> texts, fw::Res<engine::Mouse> mouse,
                fw::Res<engine::input_handler::InputHandler> input, fw::ResMut<MenuManager> menus,
                fw::ResMut<scene_manager::SceneManager> scenes, fw::Commands commands,
                fw::EventWriter<fw::AppExit> exit) {
    if (menus->current != MenuKind::Pause) return;
    const std::optional<std::size_t> row = released_row(texts, *mouse, *input);
    if (!row) return;
    if (*row == 0) {
        menus->current.reset();
        return;
    }
    if (*row == 1) {
        // The scene index stays: the next Continue reads its scene from the progress file.
        menus->current = MenuKind::Main;
        scene_manager::despawn_scene(*scenes, commands);
        return;
    }
    controls_or_quit(*row, *menus, exit);
}

}  // namespace menu
