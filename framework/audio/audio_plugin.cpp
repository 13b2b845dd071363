/*
 * Sets up the null audio: a default `GlobalVolume`, where none was inserted before, and
 * `track_playback` run in every `PostUpdate`.
 */
#include "framework/audio/audio_plugin.hpp"

#include "framework/app/app.hpp"
#include "framework/audio/null_audio.hpp"
#include "framework/audio/playback_settings.hpp"

namespace fw {

void AudioPlugin::build(App& app) {
    if (!app.world().resource<GlobalVolume>()) app.insert_resource(GlobalVolume{});
    app.add_systems(PostUpdate, track_playback);
}

}  // namespace fw
