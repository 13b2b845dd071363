#pragma once

#include "framework/audio/audio_player.hpp"
#include "framework/audio/playback_settings.hpp"
#include "framework/ecs/commands.hpp"
#include "framework/ecs/entity.hpp"

namespace fw {

// Marks a sound as played to its end; a despawn-when-done sound's entity is despawned.
void end_playback(Entity entity, const PlaybackSettings& settings, PlaybackState& state, Commands& commands);

}  // namespace fw
