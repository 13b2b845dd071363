/*
 * Turns `SoundEvent` messages into playing audio. `play_sounds` reads each new event, `sound_of`
 * picks the matching handle from the `Sounds` resource, and a self-despawning audio entity is
 * spawned for it.
 */
#include "src/interactable/sounds.hpp"

#include <string>

#include "framework/audio/audio_player.hpp"
#include "framework/audio/playback_settings.hpp"
#include "framework/ecs/fail.hpp"

namespace interactable {

namespace {

const fw::Handle<fw::AudioSource>& sound_of(const Sounds& sounds, const SoundEvent event) {
    switch (event) {
        case SoundEvent::DropSound:
            return sounds.drop_sound;
        case SoundEvent::PickupSound:
            return sounds.pickup_sound;
        case SoundEvent::WeldSound:
            return sounds.weld_sound;
        case SoundEvent::ClickSound:
            return sounds.click_sound;
        case SoundEvent::UnweldSound:
            return sounds.unweld_sound;
    }
    // Reached only by a value outside the five enumerators, for example one cast from an integer.
    // The message shows its raw number.
    fw::fail("sound event " + std::to_string(static_cast<unsigned>(event)) + " names none of the five sounds");
}

}  // namespace

void play_sounds(fw::EventReader<SoundEvent> events, const fw::Res<Sounds> sounds, fw::Commands commands) {
    // One entity per event: sounds sent together play together, overlapping.
    for (const SoundEvent event : events.read()) {
        // `DESPAWN` removes the entity when playback ends, so finished sounds do not pile up.
        commands.spawn(fw::AudioPlayer{sound_of(*sounds, event)}, fw::PlaybackSettings::DESPAWN);
    }
}

}  // namespace interactable
