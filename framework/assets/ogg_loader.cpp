#include "framework/assets/ogg_loader.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <variant>
#include <vector>

#include "framework/assets/ogg_decoder.hpp"

namespace fw {

namespace {

// Decodes the rest of the stream into `sound`'s samples: as many as its last page promises, or
// more if the stream goes on past that.
std::optional<LoadError> decode_whole(OggDecoder& decoder, AudioSource& sound) {
    const std::size_t frame = decoder.channels();
    std::size_t filled = 0;
    // One frame to spare, so that a stream that ends where it promised stops short of the end.
    sound.samples.resize((decoder.frames() + 1) * frame);
    for (;;) {
        const auto got = decoder.read(std::span(sound.samples).subspan(filled));
        if (const auto* error = std::get_if<LoadError>(&got)) return *error;
        filled += std::get<std::size_t>(got);
        if (filled < sound.samples.size()) break;
        sound.samples.resize(sound.samples.size() + 4096 * frame);
    }
    sound.samples.resize(filled);
    return std::nullopt;
}

// Whether the first second of the stream decodes, so that a damaged file shows at load.
std::optional<LoadError> check_start(OggDecoder& decoder) {
    std::vector<std::int16_t> first(static_cast<std::size_t>(decoder.sample_rate()) * decoder.channels());
    const auto got = decoder.read(first);
    if (const auto* error = std::get_if<LoadError>(&got)) return *error;
    return std::nullopt;
}

}  // namespace

LoadResult<AudioSource> load_ogg(Bytes bytes) {
    auto encoded = std::make_shared<EncodedSound>(EncodedSound{.file = std::move(bytes)});
    auto opened = OggDecoder::open(std::shared_ptr<const Bytes>(encoded, &encoded->file));
    if (auto* error = std::get_if<LoadError>(&opened)) return std::move(*error);
    OggDecoder& decoder = std::get<OggDecoder>(opened);
    AudioSource sound{.samples = {}, .sample_rate = decoder.sample_rate(), .channels = decoder.channels()};

    const std::uint64_t frame_bytes = decoder.channels() * sizeof(std::int16_t);
    if (decoder.frames() <= stream_above_bytes / frame_bytes) {
        if (auto error = decode_whole(decoder, sound)) return std::move(*error);
        return sound;
    }
    if (auto error = check_start(decoder)) return std::move(*error);
    encoded->frames = decoder.frames();
    sound.encoded = std::move(encoded);
    return sound;
}

}  // namespace fw
