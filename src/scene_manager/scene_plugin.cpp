/*
 * Registers FinishEvent, then runs sizing and both reveal systems in PreUpdate, ahead of
 * connection and switch_on_weld in Update.
 */
#include "src/scene_manager/scene_plugin.hpp"

#include "src/scene_manager/assembly.hpp"
#include "src/scene_manager/bounds.hpp"
#include "src/scene_manager/components.hpp"
#include "src/scene_manager/reveal.hpp"

namespace scene_manager {

void ScenePlugin::build(fw::App& app) {
    app.add_event<FinishEvent>();
    app.add_systems(fw::PreUpdate, bounds, spawn_delay, spawn_on_finished);
    app.add_systems(fw::Update, connection, switch_on_weld);
}

}  // namespace scene_manager
