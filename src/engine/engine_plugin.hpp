#pragma once

#include "framework/app/plugin.hpp"

namespace engine {

// The engine services: input actions, animation, and the cursor in world space.
class EnginePlugin : public fw::Plugin {
public:
    // Adds the input and animation plugins, inserts `Mouse` and registers `cursor_position`.
    void build(fw::App& app) override;
};

}  // namespace engine
