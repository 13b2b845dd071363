#pragma once

#include <cstdint>

#include "framework/assets/audio_source.hpp"
#include "framework/assets/handle.hpp"
#include "framework/ecs/commands.hpp"
#include "framework/ecs/events.hpp"
#include "framework/ecs/system_param.hpp"

namespace interactable {

// Event: the sound effect to play.
enum class SoundEvent : std::uint8_t { DropSound, PickupSound, WeldSound, ClickSound, UnweldSound };

// Resource: the five sound effects, inserted by the start-up system.
struct Sounds {
    fw::Handle<fw::AudioSource> pickup_sound{};
    fw::Handle<fw::AudioSource> drop_sound{};
    fw::Handle<fw::AudioSource> weld_sound{};
    fw::Handle<fw::AudioSource> click_sound{};
    fw::Handle<fw::AudioSource> unweld_sound{};
};

// System (Update): plays every new `SoundEvent` on an entity of its own that despawns itself
// when the sound ends.
void play_sounds(fw::EventReader<SoundEvent> events, fw::Res<Sounds> sounds, fw::Commands commands);

}  // namespace interactable
