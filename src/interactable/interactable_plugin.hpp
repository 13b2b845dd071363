#pragma once

#include "framework/app/plugin.hpp"

namespace interactable {

// The items of the game: picking, dragging, welding, snapping, cables, their sounds and the
// completion check.
class InteractablePlugin : public fw::Plugin {
public:
    // Registers `SoundEvent`, inserts an empty `Selected` and adds the systems with their order.
    void build(fw::App& app) override;
};

}  // namespace interactable
