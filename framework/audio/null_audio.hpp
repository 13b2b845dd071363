#pragma once

#include "framework/assets/assets.hpp"
#include "framework/assets/audio_source.hpp"
#include "framework/audio/audio_player.hpp"
#include "framework/audio/playback_settings.hpp"
#include "framework/core/time.hpp"
#include "framework/ecs/commands.hpp"
#include "framework/ecs/query.hpp"
#include "framework/ecs/system_param.hpp"

namespace fw {

// Plays every sound silently by its duration: it starts once its source is in the store, then
// moves on by the frame time times its speed unless paused; at its end it stops, starts over
// or has its entity despawned, as its mode says.
void track_playback(Query<Entity, const AudioPlayer, const PlaybackSettings, PlaybackState> players,
                    Res<Assets<AudioSource>> sources, Res<Time> time, Commands commands);

}  // namespace fw
