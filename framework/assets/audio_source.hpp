#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/time.hpp"

namespace fw {

// Asset: a decoded sound, signed 16-bit samples interleaved by channel.
struct AudioSource {
    std::vector<std::int16_t> samples;
    std::uint32_t sample_rate = 0;  // frames per second
    std::uint16_t channels = 0;

    // How long the sound plays at normal speed.
    Duration duration() const {
        if (sample_rate == 0 || channels == 0) return Duration::zero();
        const auto frames = static_cast<std::int64_t>(samples.size() / channels);
        return Duration(frames * 1'000'000'000 / sample_rate);
    }
};

}  // namespace fw
