/*
 * Registers the transform and visibility propagation systems in the app's Propagate schedule.
 */
#include "framework/core/core_plugin.hpp"

#include "framework/app/app.hpp"
#include "framework/core/propagate.hpp"

namespace fw {

void CorePlugin::build(App& app) { app.add_systems(Propagate, propagate_transforms, propagate_visibility); }

}  // namespace fw
