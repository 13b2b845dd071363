#pragma once

#include <AL/al.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "framework/assets/audio_source.hpp"
#include "framework/assets/ogg_decoder.hpp"
#include "framework/core/time.hpp"

namespace fw::openal {

// A long sound played on one AL source from a few short buffers in its queue: each buffer the
// source has played is filled again from the decoder, which a looping sound sends back to its
// start at the end, so the loop runs on without a seam. Going, it stops its source and takes
// its buffers off it before deleting them.
class Stream {
public:
    // Buffers in the queue, and how long each plays: about a second is queued.
    static constexpr std::size_t buffer_count = 4;
    static constexpr std::uint32_t buffers_per_second = 4;

    // A stream of `sound` onto `source`, its first buffers filled and queued; null after
    // printing one line if it cannot be played.
    static std::unique_ptr<Stream> open(ALuint source, const AudioSource& sound, bool loop);

    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
    ~Stream();

    // Refills the played buffers and keeps the source playing or paused as asked, starting it
    // again if it ran dry; false once it has played to its end, or after printing one line if
    // the sound cannot be decoded any further.
    bool update(bool loop, bool paused);
    // How far into the sound the source is, within the current loop.
    Duration position() const;

private:
    Stream(ALuint source, OggDecoder decoder, std::array<ALuint, buffer_count> buffers, std::uint64_t frames);

    // Takes the played buffers out of the queue and counts their frames as heard.
    void unqueue_played();
    // Fills and queues every free buffer while the sound goes on; false if decoding failed.
    bool queue_free(bool loop);
    // Decodes the next buffer's worth into `chunk_`, round from the end to the start in a loop:
    // the samples decoded, or nullopt after printing one line if decoding failed.
    std::optional<std::size_t> decode(bool loop);

    ALuint source_;
    OggDecoder decoder_;
    std::array<ALuint, buffer_count> buffers_;
    std::vector<ALuint> free_;
    std::deque<std::size_t> queued_frames_;  // per queued buffer, oldest first
    std::uint64_t heard_ = 0;                // frames of the buffers already played and taken out
    std::uint64_t frames_;                   // the sound's length
    std::vector<std::int16_t> chunk_;
    ALenum format_;
};

}  // namespace fw::openal
