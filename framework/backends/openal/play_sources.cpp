#include "framework/backends/openal/play_sources.hpp"

#include <algorithm>
#include <optional>

#include "framework/audio/end_playback.hpp"
#include "framework/ecs/fail.hpp"

namespace fw::openal {

namespace {

void apply(const ALuint source, const PlaybackSettings& settings, const GlobalVolume& global) {
    alSourcef(source, AL_GAIN, std::max(0.0f, settings.volume * global.volume));
    alSourcef(source, AL_PITCH, playback_speed(settings));
    alSourcei(source, AL_LOOPING, settings.mode == PlaybackMode::Loop ? AL_TRUE : AL_FALSE);
}

void end(const Entity entity, const PlaybackSettings& settings, PlaybackState& state, AudioOutput& output,
         Commands& commands) {
    output.remove_source(entity);
    end_playback(entity, settings, state, commands);
}

}  // namespace

void play_sources(Query<Entity, const AudioPlayer, const PlaybackSettings, PlaybackState> players,
                  Res<Assets<AudioSource>> sounds, Res<GlobalVolume> global, ResMut<AudioOutput> output,
                  Commands commands) {
    output->retain_sources([&players](const Entity entity) { return players.contains(entity); });
    for (auto [entity, player, settings, state] : players) {
        if (state.source != player.source.id()) {
            output->remove_source(entity);
            state = PlaybackState{.source = player.source.id()};
        }
        if (state.stage == PlaybackStage::Ended) continue;
        if (state.stage == PlaybackStage::Waiting) {
            const AudioSource* sound = sounds->get(player.source);
            if (!sound) continue;
            state.stage = PlaybackStage::Playing;
            state.length = sound->duration();
            const auto buffer = output->buffer(player.source.id(), *sound);
            // A sound that AL cannot take ends at once, so that nothing waits for it forever.
            if (!buffer || !output->add_source(entity, player.source.id(), *buffer)) {
                end(entity, settings, state, *output, commands);
                continue;
            }
        }
        const std::optional<ALuint> found = output->source(entity);
        if (!found) fail("a playing sound has no OpenAL source");
        const ALuint source = *found;
        apply(source, settings, *global);
        ALint al_state = AL_INITIAL;
        alGetSourcei(source, AL_SOURCE_STATE, &al_state);
        // Only a source played to its end stops: pausing and playing never stop one.
        if (al_state == AL_STOPPED) {
            end(entity, settings, state, *output, commands);
            continue;
        }
        if (settings.paused && al_state == AL_PLAYING) alSourcePause(source);
        if (!settings.paused && al_state != AL_PLAYING) alSourcePlay(source);
        ALfloat offset = 0.0f;
        alGetSourcef(source, AL_SEC_OFFSET, &offset);
        state.position = seconds(offset);
    }
    output->free_buffers(*sounds);
}

}  // namespace fw::openal
