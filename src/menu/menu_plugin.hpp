#pragma once

#include "framework/app/plugin.hpp"

namespace menu {

// The menus: which one is open, their screens, line selection and commands, and the saved
// bindings loaded at start-up.
class MenuPlugin : public fw::Plugin {
public:
    // Inserts `MenuManager` with no menu open, registers `save::load_keybinds` at start-up
    // and the ten menu systems in the update schedule, unordered.
    void build(fw::App& app) override;
};

}  // namespace menu
