/*
 * Builds each menu's screen, a text of selectable lines plus a background sprite, in the frame its
 * system first sees `MenuManager::current` become that menu. Each system keeps the last menu it
 * saw in a `Local`, so it spawns once per opening. A reopening spawns a fresh screen after the
 * despawn systems have cleared the old one. The pause system also opens the pause menu itself when
 * `Menu` is pressed while no menu is open. Every text carries `TextSelect`, so the shared
 * highlight system colours its lines.
 */
#include "src/menu/spawn_menus.hpp"

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/assets/image.hpp"
#include "framework/core/transform.hpp"
#include "framework/core/visibility.hpp"
#include "framework/render/color.hpp"
#include "framework/render/sprite.hpp"
#include "framework/render/text.hpp"
#include "src/menu/ui_font.hpp"

namespace menu {

namespace {

using engine::input_handler::Action;
using engine::input_handler::action_count;
using engine::input_handler::action_name;

// `menu_row_at` reads the line height from the first section's font size, so these sizes are also
// the heights of the clickable rows.
constexpr float main_font_size = 50.0f;
constexpr float control_font_size = 30.0f;
// A z of 100 puts menu text and pictures in front of the dialogue box at z = 1.
constexpr float depth = 100.0f;

// Records the current menu and tells whether it has just become `kind`: a change since the
// previous run, not since every write in between.
bool became(std::optional<MenuKind>& seen, const std::optional<MenuKind> current, const MenuKind kind) {
    // Example: with seen none and current `Main` this returns true; on the next frame seen is
    // `Main` and current is `Main`, so it returns false and nothing spawns twice.
    const bool changed = current != seen;
    seen = current;
    return changed && current == kind;
}

// One black line of a menu text.
fw::TextSection line(std::string value, fw::Handle<fw::Font> font, const float size) {
    return {.value = std::move(value), .font = std::move(font), .font_size = size, .color = fw::black};
}

// The four lines of the main or pause menu, each with a font handle of its own asking.
std::vector<fw::TextSection> four_lines(const fw::AssetServer& assets, const std::array<std::string_view, 4>& labels) {
    std::vector<fw::TextSection> sections;
    for (const std::string_view label : labels) {
        sections.push_back(line(std::string(label) + "\n", load_ui_font(assets), main_font_size));
    }
    return sections;
}

// A menu's text, then its picture, both tagged with the menu's marker.
template <class Marker>
void spawn_screen(fw::Commands& commands, const fw::AssetServer& assets, std::vector<fw::TextSection> sections,
                  const float text_x, const std::string_view picture, const float picture_y) {
    // The text sits at y = 0 because `menu_row_at` maps the cursor against a block centred there;
    // moving it vertically would shift clicks and highlights off their lines.
    commands.spawn(fw::Text{.sections = std::move(sections), .alignment = fw::TextAlignment::Left, .bounds = {}},
                   fw::Transform::from_xyz(text_x, 0.0f, depth), fw::Visibility::Inherited, Marker{}, TextSelect{});
    // Only the text carries `TextSelect`; the picture gets the marker alone, so the despawn system
    // still removes it.
    commands.spawn(fw::Sprite{.image = assets.load<fw::Image>(picture)},
                   fw::Transform::from_xyz(0.0f, picture_y, depth), fw::Visibility::Visible, Marker{});
}

}  // namespace

void spawn_main_menu(fw::Commands commands, fw::Res<fw::AssetServer> assets, fw::Res<MenuManager> menus,
                     fw::Local<std::optional<MenuKind>> seen) {
    if (!became(*seen, menus->current, MenuKind::Main)) return;
    // The main text sits 100 to the left and its picture 100 up, unlike the pause and controls
    // screens, which are both centred.
    spawn_screen<MainMenu>(commands, *assets,
                           four_lines(*assets, {"Continue", "New Game", "Controls", "Save and Quit"}), -100.0f,
                           "sprites/bg_night.png", 100.0f);
}

void spawn_pause_menu(fw::Commands commands, fw::Res<engine::input_handler::InputHandler> input,
                      fw::Res<fw::AssetServer> assets, fw::ResMut<MenuManager> menus,
                      fw::Local<std::optional<MenuKind>> seen) {
    // Only during play: while any menu is open the press is ignored, so it never closes or
    // replaces a menu.
    if (input->just_pressed[engine::input_handler::index_of(Action::Menu)] && !menus->current) {
        menus->current = MenuKind::Pause;
    }
    // The check runs after the open above, so a press of `Menu` spawns the screen in that same
    // frame.
    if (!became(*seen, menus->current, MenuKind::Pause)) return;
    spawn_screen<PauseMenu>(commands, *assets,
                            four_lines(*assets, {"Resume", "Main Menu", "Controls", "Save and Quit"}), 0.0f,
                            "sprites/bg_menu.png", 0.0f);
}

void spawn_control_menu(fw::Commands commands, fw::Res<fw::AssetServer> assets, fw::Res<MenuManager> menus,
                        fw::Local<std::optional<MenuKind>> seen) {
    if (!became(*seen, menus->current, MenuKind::Control)) return;
    // One handle is shared by every line here, unlike `four_lines`.
    const fw::Handle<fw::Font> font = load_ui_font(*assets);
    std::vector<fw::TextSection> sections;
    // One line per action, in action order, so line k is action k, the index `control_menu` uses
    // for both the text and `map->bindings`.
    for (std::size_t i = 0; i < action_count; ++i) {
        sections.push_back(line(std::string(action_name(static_cast<Action>(i))) + "\n", font, control_font_size));
    }
    sections.push_back(line("Exit without Saving\n", font, control_font_size));
    sections.push_back(line("Save and Exit\n", font, control_font_size));
    spawn_screen<ControlMenu>(commands, *assets, std::move(sections), 0.0f, "sprites/bg_menu.png", 0.0f);
}

}  // namespace menu
