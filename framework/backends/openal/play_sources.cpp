/*
 * Drives OpenAL playback each frame. `play_sources` decides whether to touch the device at all,
 * then lets `update_playbacks` call back into `AlPlayback` to start, advance and stop each
 * entity's source.
 */
#include "framework/backends/openal/play_sources.hpp"

#include <algorithm>
#include <optional>

#include "framework/audio/null_audio.hpp"
#include "framework/audio/playback_cycle.hpp"
#include "framework/ecs/fail.hpp"

namespace fw::openal {

namespace {

// Plays each sound on an AL source of its own, set from its settings every frame.
class AlPlayback {
public:
    AlPlayback(AudioOutput& output, const GlobalVolume& global) : output_(&output), global_(&global) {}

    // A sound that AL cannot take ends at once.
    bool start(const Entity entity, const AssetId<AudioSource> id, const AudioSource& sound,
               const PlaybackSettings& settings, PlaybackState& state) {
        // Streamed sounds get a stream of their own per entity; others share one cached buffer per
        // asset.
        if (sound.streamed()) {
            if (!output_->add_stream(entity, id, sound, settings.mode == PlaybackMode::Loop)) return false;
        } else {
            const std::optional<ALuint> buffer = output_->buffer(id, sound);
            if (!buffer || !output_->add_source(entity, id, *buffer)) return false;
        }
        // Setting gain, pitch and play state at once lets a new sound start on the same frame.
        return advance(entity, settings, state);
    }

    bool advance(const Entity entity, const PlaybackSettings& settings, PlaybackState& state) {
        const std::optional<ALuint> found = output_->source(entity);
        // `start` adds a source before it calls this, and a failed add returns before getting
        // here.
        if (!found) fail("a playing sound has no OpenAL source");
        const ALuint source = *found;
        const bool loop = settings.mode == PlaybackMode::Loop;
        // A negative product clamps to silence: volume 0.5 with global 2 gives gain 1, and volume
        // -1 gives 0.
        alSourcef(source, AL_GAIN, std::max(0.0f, settings.volume * global_->volume));
        alSourcef(source, AL_PITCH, playback_speed(settings));
        if (Stream* stream = output_->stream(entity)) {
            // A stream loops by rewinding its decoder, so AL_LOOPING stays unset on it.
            if (!stream->update(loop, settings.paused)) return false;
            state.position = stream->position();
            return true;
        }
        // Set every frame, so a change of mode takes effect on a source that is already playing.
        alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        ALint al_state = AL_INITIAL;
        alGetSourcei(source, AL_SOURCE_STATE, &al_state);
        // Only a source played to its end stops: pausing and playing never stop one.
        if (al_state == AL_STOPPED) return false;
        if (settings.paused && al_state == AL_PLAYING) alSourcePause(source);
        if (!settings.paused && al_state != AL_PLAYING) alSourcePlay(source);
        ALfloat offset = 0.0f;
        alGetSourcef(source, AL_SEC_OFFSET, &offset);
        state.position = seconds(offset);
        return true;
    }

    void stop(const Entity entity) { output_->remove_source(entity); }

private:
    AudioOutput* output_;
    const GlobalVolume* global_;
};

// Whether `update_playbacks` would start, advance or end a sound: anything beyond waiting
// for sounds to load.
bool sound_due(AudioPlayers& players, const Assets<AudioSource>& sounds) {
    for (auto [entity, player, settings, state] : players) {
        // An ended playback whose source asset is unchanged has nothing left to do.
        if (state.stage == PlaybackStage::Ended && state.source == player.source.id()) continue;
        if (state.stage == PlaybackStage::Playing || sounds.get(player.source) || sounds.failed(player.source.id())) {
            return true;
        }
    }
    return false;
}

}  // namespace

void play_sources(AudioPlayers players, Res<Assets<AudioSource>> sounds, Res<GlobalVolume> global, Res<Time> time,
                  ResMut<SoundDevice> device, Commands commands) {
    // While the device is still opening and nothing is due, this returns without waiting;
    // `output()` below waits for the opening.
    if (!device->settled() && !sound_due(players, *sounds)) return;
    AudioOutput* const output = device->output();
    if (!output) {
        // With no device, playback is timed as the null audio times it, so sounds still end on
        // schedule.
        track_playback(players, sounds, time, commands);
        return;
    }
    // Sources of entities gone from the query are dropped before playback. `free_buffers` runs
    // after, so buffers those sources held can go in the same frame.
    output->retain_sources([&players](const Entity entity) { return players.contains(entity); });
    AlPlayback backend(*output, *global);
    update_playbacks(players, *sounds, commands, backend);
    output->free_buffers(*sounds);
}

}  // namespace fw::openal
