#pragma once

#include <cstdint>

#include "framework/assets/audio_source.hpp"
#include "framework/assets/handle.hpp"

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

}  // namespace interactable
