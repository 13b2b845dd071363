#pragma once

#include <optional>

namespace menu {

// Which menu.
enum class MenuKind { Main, Pause, Control };

// Resource: the open menu; none while the story is played.
struct MenuManager {
    std::optional<MenuKind> current{};
};

// Component: an entity of the main menu.
struct MainMenu {};
// Component: an entity of the pause menu.
struct PauseMenu {};
// Component: an entity of the controls menu.
struct ControlMenu {};
// Component: a menu text whose lines are highlighted under the cursor.
struct TextSelect {};

}  // namespace menu
