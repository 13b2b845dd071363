/*
 * Ends a sound for good: its position is pinned to its length, and a `Despawn` sound's entity is
 * despawned.
 */
#include "framework/audio/playback_cycle.hpp"

namespace fw {

void end_playback(const Entity entity, const PlaybackSettings& settings, PlaybackState& state, Commands& commands) {
    state.stage = PlaybackStage::Ended;
    state.position = state.length;
    if (settings.mode == PlaybackMode::Despawn) commands.entity(entity).despawn();
}

}  // namespace fw
