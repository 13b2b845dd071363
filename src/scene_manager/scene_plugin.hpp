#pragma once

#include "framework/app/app.hpp"
#include "framework/app/plugin.hpp"

namespace scene_manager {

// Registers `FinishEvent` and the systems that size hit boxes, reveal pending entities and
// attach assemblies.
class ScenePlugin : public fw::Plugin {
public:
    // Adds the event and the systems.
    void build(fw::App& app) override;
};

}  // namespace scene_manager
