#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/assets/load_result.hpp"
#include "framework/core/time.hpp"

namespace fw {

// How long `frames` frames play at `sample_rate` frames per second; whole seconds first, so
// that no length a stream can declare overflows.
inline Duration play_time(const std::uint64_t frames, const std::uint32_t sample_rate) {
    if (sample_rate == 0) return Duration::zero();
    return std::chrono::seconds(frames / sample_rate) +
           Duration(static_cast<std::int64_t>(frames % sample_rate * 1'000'000'000 / sample_rate));
}

// A long sound's Ogg Vorbis file, kept encoded and decoded as it plays.
struct EncodedSound {
    Bytes file;
    std::uint64_t frames = 0;  // how many frames it decodes to
};

// Asset: a sound of signed 16-bit samples interleaved by channel. A short one is decoded whole
// into `samples`; a long one keeps only its file in `encoded` and its `samples` stay empty.
struct AudioSource {
    std::vector<std::int16_t> samples;
    std::uint32_t sample_rate = 0;  // frames per second
    std::uint16_t channels = 0;
    std::shared_ptr<const EncodedSound> encoded = nullptr;  // shared with whatever plays it

    // Whether it is decoded as it plays rather than held decoded.
    bool streamed() const { return encoded != nullptr; }

    // How many frames it plays.
    std::uint64_t frames() const {
        if (encoded) return encoded->frames;
        return channels == 0 ? 0 : samples.size() / channels;
    }

    // How long the sound plays at normal speed.
    Duration duration() const { return play_time(frames(), sample_rate); }
};

}  // namespace fw
