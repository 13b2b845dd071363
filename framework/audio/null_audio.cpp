#include "framework/audio/null_audio.hpp"

#include <cmath>

#include "framework/audio/end_playback.hpp"

namespace fw {

namespace {

Duration scaled(const Duration delta, const float speed) {
    return Duration{std::llround(static_cast<double>(delta.count()) * speed)};
}

}  // namespace

void track_playback(Query<Entity, const AudioPlayer, const PlaybackSettings, PlaybackState> players,
                    Res<Assets<AudioSource>> sources, Res<Time> time, Commands commands) {
    for (auto [entity, player, settings, state] : players) {
        if (state.source != player.source.id()) state = PlaybackState{.source = player.source.id()};
        if (state.stage == PlaybackStage::Ended) continue;
        if (state.stage == PlaybackStage::Waiting) {
            const AudioSource* source = sources->get(player.source);
            if (!source) continue;
            // It starts during this frame, so this frame's time has not been heard yet.
            state.stage = PlaybackStage::Playing;
            state.length = source->duration();
        } else if (!settings.paused) {
            state.position += scaled(time->delta, playback_speed(settings));
        }
        if (state.position < state.length) continue;
        if (settings.mode == PlaybackMode::Loop) {
            if (state.length > Duration::zero()) state.position %= state.length;
            continue;
        }
        end_playback(entity, settings, state, commands);
    }
}

}  // namespace fw
