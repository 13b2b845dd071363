#include "framework/audio/null_audio.hpp"

#include <cmath>

#include "framework/audio/playback_cycle.hpp"

namespace fw {

namespace {

// Plays without a device: a sound moves on by the frame's time times its speed.
class SilentPlayback {
public:
    explicit SilentPlayback(Duration frame) : frame_(frame) {}

    // It starts during this frame, so this frame's time has not been heard yet.
    bool start(Entity, AssetId<AudioSource>, const AudioSource&, const PlaybackSettings& settings,
               PlaybackState& state) const {
        return goes_on(settings, state);
    }

    bool advance(Entity, const PlaybackSettings& settings, PlaybackState& state) const {
        if (!settings.paused) {
            const double heard = static_cast<double>(frame_.count()) * playback_speed(settings);
            state.position += Duration{std::llround(heard)};
        }
        return goes_on(settings, state);
    }

    void stop(Entity) const {}

private:
    // Whether the sound plays on from its position; a looping one starts over at its end.
    static bool goes_on(const PlaybackSettings& settings, PlaybackState& state) {
        if (state.position < state.length) return true;
        if (settings.mode != PlaybackMode::Loop) return false;
        if (state.length > Duration::zero()) state.position %= state.length;
        return true;
    }

    Duration frame_;
};

}  // namespace

void track_playback(AudioPlayers players, Res<Assets<AudioSource>> sources, Res<Time> time, Commands commands) {
    SilentPlayback backend(time->delta);
    update_playbacks(players, *sources, commands, backend);
}

}  // namespace fw
