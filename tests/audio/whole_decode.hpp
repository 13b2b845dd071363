#pragma once

#include <vorbis/vorbisfile.h>

#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <vector>

#include "framework/assets/audio_source.hpp"

namespace fw::audio_test {

// `file` decoded whole straight through libvorbisfile, beside the game's loader: what a
// player of it should hear. Nullopt if it does not decode to its end.
inline std::optional<AudioSource> decode_whole(const std::filesystem::path& file) {
    OggVorbis_File vorbis;
    if (ov_fopen(file.c_str(), &vorbis) != 0) return std::nullopt;
    const vorbis_info* info = ov_info(&vorbis, -1);
    AudioSource sound{.samples = {},
                      .sample_rate = static_cast<std::uint32_t>(info->rate),
                      .channels = static_cast<std::uint16_t>(info->channels)};
    constexpr int big_endian = std::endian::native == std::endian::big ? 1 : 0;
    std::vector<char> buffer(16384);
    long got = 0;
    int link = 0;
    while ((got = ov_read(&vorbis, buffer.data(), static_cast<int>(buffer.size()), big_endian, 2, 1, &link)) > 0) {
        const std::size_t first = sound.samples.size();
        sound.samples.resize(first + static_cast<std::size_t>(got) / 2);
        std::memcpy(sound.samples.data() + first, buffer.data(), static_cast<std::size_t>(got));
    }
    ov_clear(&vorbis);
    if (got < 0) return std::nullopt;
    return sound;
}

}  // namespace fw::audio_test
