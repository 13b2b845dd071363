#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <variant>

#include "framework/assets/load_result.hpp"

namespace fw {

// Decodes an Ogg Vorbis file held in memory into signed 16-bit samples in host byte order,
// interleaved, a piece at a time. It shares the file, so the file lives while it decodes.
class OggDecoder {
public:
    // Opens `file` and reads its headers; why not, if they are not Vorbis.
    static std::variant<OggDecoder, LoadError> open(std::shared_ptr<const Bytes> file);

    OggDecoder(OggDecoder&&) noexcept;
    OggDecoder& operator=(OggDecoder&&) noexcept;
    ~OggDecoder();

    std::uint32_t sample_rate() const;
    std::uint16_t channels() const;
    // How many frames the whole stream decodes to, as its last page says.
    std::uint64_t frames() const;

    // Decodes whole frames into `out` until it is full or the stream ends: the number of
    // samples written, fewer than `out.size()` only at the end. A stream that changes its rate
    // or channels on the way is an error.
    std::variant<std::size_t, LoadError> read(std::span<std::int16_t> out);
    // Goes back to the first frame; why not, if the stream cannot be sought.
    std::optional<LoadError> rewind();

private:
    struct State;
    explicit OggDecoder(std::unique_ptr<State> state);

    std::unique_ptr<State> state_;
};

}  // namespace fw
