#pragma once

#include <cstdint>
#include <tuple>

#include "framework/assets/audio_source.hpp"
#include "framework/assets/handle.hpp"
#include "framework/core/time.hpp"
#include "framework/ecs/required.hpp"

namespace fw {

// Component: the sound an entity plays, as its `PlaybackSettings` say.
struct AudioPlayer {
    Handle<AudioSource> source;
};

// Where a sound stands in its life.
enum class PlaybackStage : std::uint8_t {
    Waiting,  // its source is not loaded yet
    Playing,  // started; paused counts as playing
    Ended,    // reached its end (not in loop mode); it never starts again
};

// Component: the audio backend's record of an entity's playback.
struct PlaybackState {
    PlaybackStage stage = PlaybackStage::Waiting;
    AssetId<AudioSource> source;  // the sound this record is about; another one starts afresh
    Duration length{};            // the sound's duration at speed 1, known once it plays
    Duration position{};          // how far into the sound it is, within the current loop
};

}  // namespace fw

// Every audio player gets the record its backend keeps.
template <>
struct fw::RequiredComponents<fw::AudioPlayer> {
    using type = std::tuple<PlaybackState>;
};
