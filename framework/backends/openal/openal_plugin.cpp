/*
 * Hands the device, which has been opening since construction, to the app as a resource and
 * schedules playback.
 */
#include "framework/backends/openal/openal_plugin.hpp"

#include <utility>

#include "framework/app/app.hpp"
#include "framework/audio/playback_settings.hpp"
#include "framework/backends/openal/play_sources.hpp"
#include "framework/ecs/fail.hpp"

namespace fw::openal {

void OpenAlPlugin::build(App& app) {
    // `device_` is emptied below, so a second build finds it gone.
    if (!device_) fail("an OpenAlPlugin is built once");
    if (!app.world().resource<GlobalVolume>()) app.insert_resource(GlobalVolume{});
    app.insert_resource(std::move(*device_));
    device_.reset();
    app.add_systems(PostUpdate, play_sources);
}

}  // namespace fw::openal
