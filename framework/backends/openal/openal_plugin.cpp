#include "framework/backends/openal/openal_plugin.hpp"

#include <iostream>
#include <optional>
#include <string>
#include <utility>

#include "framework/app/app.hpp"
#include "framework/audio/audio_plugin.hpp"
#include "framework/audio/playback_settings.hpp"
#include "framework/backends/openal/audio_output.hpp"
#include "framework/backends/openal/play_sources.hpp"

namespace fw::openal {

void OpenAlPlugin::build(App& app) {
    std::string why;
    std::optional<AudioOutput> output = AudioOutput::open(why);
    if (!output) {
        std::cerr << "No sound: " << why << "; playing silently\n";
        app.add_plugins(AudioPlugin{});
        return;
    }
    if (!app.world().resource<GlobalVolume>()) app.insert_resource(GlobalVolume{});
    app.insert_resource(std::move(*output));
    app.add_systems(PostUpdate, play_sources);
}

}  // namespace fw::openal
