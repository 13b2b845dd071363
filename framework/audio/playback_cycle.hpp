#pragma once

#include "framework/assets/assets.hpp"
#include "framework/assets/audio_source.hpp"
#include "framework/assets/handle.hpp"
#include "framework/audio/audio_player.hpp"
#include "framework/audio/playback_settings.hpp"
#include "framework/ecs/commands.hpp"
#include "framework/ecs/entity.hpp"
#include "framework/ecs/query.hpp"

namespace fw {

// Every entity that plays a sound, as an audio backend walks them.
using AudioPlayers = Query<Entity, const AudioPlayer, const PlaybackSettings, PlaybackState>;

// Marks a sound as played to its end; a despawn-when-done sound's entity is despawned.
void end_playback(Entity entity, const PlaybackSettings& settings, PlaybackState& state, Commands& commands);

// Takes every sound one frame further through its life, the same on every backend. A new
// sound starts afresh; it waits until its source is in the store, then starts; one whose
// source failed to load ends at once, so nothing waits for it for ever; a playing one goes on
// until the backend finds it at its end. `backend` plays the sounds:
//   bool start(Entity, AssetId<AudioSource>, const AudioSource&, const PlaybackSettings&, PlaybackState&)
//       starts a sound whose `length` is set; false if it cannot play it or it ended at once;
//   bool advance(Entity, const PlaybackSettings&, PlaybackState&)
//       brings a playing sound up to this frame; false once it has played to its end;
//   void stop(Entity)
//       lets go of what it holds for the entity's sound.
template <class Backend>
void update_playbacks(AudioPlayers& players, const Assets<AudioSource>& sources, Commands& commands, Backend& backend) {
    for (auto [entity, player, settings, state] : players) {
        if (state.source != player.source.id()) {
            backend.stop(entity);
            state = PlaybackState{.source = player.source.id()};
        }
        if (state.stage == PlaybackStage::Ended) continue;
        bool goes_on = true;
        if (state.stage == PlaybackStage::Playing) {
            goes_on = backend.advance(entity, settings, state);
        } else if (const AudioSource* source = sources.get(player.source)) {
            state.stage = PlaybackStage::Playing;
            state.length = source->duration();
            goes_on = backend.start(entity, player.source.id(), *source, settings, state);
        } else {
            goes_on = !sources.failed(player.source.id());
        }
        if (goes_on) continue;
        backend.stop(entity);
        end_playback(entity, settings, state, commands);
    }
}

}  // namespace fw
