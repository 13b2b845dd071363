#pragma once

namespace fw {

// What happens when a sound reaches its end.
enum class PlaybackMode {
    Once,     // stops; the entity stays
    Loop,     // starts over
    Despawn,  // stops and the entity is despawned
};

// Component: how an entity's `AudioPlayer` plays. The audio backend reads it every frame in `PostUpdate`.
struct PlaybackSettings {
    PlaybackMode mode = PlaybackMode::Once;
    float volume = 1.0f;  // relative to `GlobalVolume`
    float speed = 1.0f;   // 2 plays twice as fast (and an octave higher); 0 holds the sound
    bool paused = false;

    // Plays once and stays.
    static const PlaybackSettings ONCE;
    // Plays over and over.
    static const PlaybackSettings LOOP;
    // Plays once, then despawns its entity.
    static const PlaybackSettings DESPAWN;
};

inline constexpr PlaybackSettings PlaybackSettings::ONCE{};
inline constexpr PlaybackSettings PlaybackSettings::LOOP{.mode = PlaybackMode::Loop};
inline constexpr PlaybackSettings PlaybackSettings::DESPAWN{.mode = PlaybackMode::Despawn};

// The speed that `settings` plays at: anything not above 0 (NaN too) holds the sound.
inline float playback_speed(const PlaybackSettings& settings) { return settings.speed > 0.0f ? settings.speed : 0.0f; }

// Resource: the volume that every sound's own volume is relative to.
struct GlobalVolume {
    float volume = 1.0f;
};

}  // namespace fw
