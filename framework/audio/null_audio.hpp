#pragma once

#include "framework/assets/assets.hpp"
#include "framework/assets/audio_source.hpp"
#include "framework/audio/playback_cycle.hpp"
#include "framework/core/time.hpp"
#include "framework/ecs/commands.hpp"
#include "framework/ecs/system_param.hpp"

namespace fw {

// Plays every sound silently by its duration: it starts once its source is in the store, then
// moves on by the frame time times its speed unless paused; at its end it stops, starts over
// or has its entity despawned, as its mode says.
void track_playback(AudioPlayers players, Res<Assets<AudioSource>> sources, Res<Time> time, Commands commands);

}  // namespace fw
