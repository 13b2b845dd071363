#pragma once

#include "framework/assets/assets.hpp"
#include "framework/assets/audio_source.hpp"
#include "framework/audio/playback_cycle.hpp"
#include "framework/audio/playback_settings.hpp"
#include "framework/backends/openal/sound_device.hpp"
#include "framework/core/time.hpp"
#include "framework/ecs/commands.hpp"
#include "framework/ecs/system_param.hpp"

namespace fw::openal {

// Plays every entity's sound on an AL source of its own once the sound is in the store,
// with gain = volume * global volume, pitch = speed, looping and pausing as its settings say
// each frame; `update_playbacks` leads each sound through its life. A whole-decoded sound
// plays from one buffer; a streamed one from a queue that this refills every frame. A sound
// played to its end ends the playback (despawning a despawn-when-done entity); the source of
// an entity that is gone or plays no more is deleted, and so is a buffer once its asset left
// the store and no source plays it. Until a sound is to start or end, the device goes on
// opening unwaited for; without a device the sounds play as the null audio plays them.
void play_sources(AudioPlayers players, Res<Assets<AudioSource>> sounds, Res<GlobalVolume> global, Res<Time> time,
                  ResMut<SoundDevice> device, Commands commands);

}  // namespace fw::openal
