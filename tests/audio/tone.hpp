#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>

#include "framework/assets/audio_source.hpp"
#include "framework/core/time.hpp"

namespace fw::audio_test {

// A mono sine of `frequency` Hz at `amplitude` of full scale, `length` long to the sample.
inline AudioSource tone(const Duration length, const double frequency = 440.0, const double amplitude = 0.5,
                        const std::uint32_t sample_rate = 44'100) {
    AudioSource sound{.samples = {}, .sample_rate = sample_rate, .channels = 1};
    const auto frames = static_cast<std::size_t>(length.count() * sample_rate / 1'000'000'000);
    sound.samples.resize(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double phase = 2.0 * std::numbers::pi * frequency * static_cast<double>(i) / sample_rate;
        sound.samples[i] = static_cast<std::int16_t>(std::lround(amplitude * 32767.0 * std::sin(phase)));
    }
    return sound;
}

// A sweep from 200 Hz up to 800 Hz over `length` frames at 0.3 of full scale: no stretch of
// it repeats, so a lost or repeated piece of it shows.
inline float sweep(const long frame, const long length, const long sample_rate) {
    const double t = static_cast<double>(frame) / static_cast<double>(sample_rate);
    const double span = static_cast<double>(length) / static_cast<double>(sample_rate);
    const double phase = 2.0 * std::numbers::pi * (200.0 * t + 300.0 * t * t / span);
    return static_cast<float>(0.3 * std::sin(phase));
}

}  // namespace fw::audio_test
