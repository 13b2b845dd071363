/*
 * Streams an Ogg sound through a small ring of AL buffers on one source. `open` decodes the first
 * chunks and queues them. Each `update` then unqueues the played buffers, adds their frames to
 * `heard_`, and refills and requeues them from the decoder. Between them, `free_` and
 * `queued_frames_` account for every buffer in `buffers_`, and the deque keeps the source's queue
 * order.
 */
#include "framework/backends/openal/stream.hpp"

#include <algorithm>
#include <iostream>
#include <span>
#include <utility>
#include <variant>

namespace fw::openal {

std::unique_ptr<Stream> Stream::open(const ALuint source, const AudioSource& sound, const bool loop) {
    if (sound.channels != 1 && sound.channels != 2) {
        std::cerr << "Cannot play a sound of " << sound.channels << " channels: only mono and stereo play\n";
        return nullptr;
    }
    // The aliasing constructor shares ownership of `sound.encoded` while pointing at its `file`,
    // so the decoder keeps the encoded bytes alive as long as it reads them.
    auto opened = OggDecoder::open(std::shared_ptr<const Bytes>(sound.encoded, &sound.encoded->file));
    if (const auto* error = std::get_if<LoadError>(&opened)) {
        std::cerr << "Cannot stream a sound: " << error->reason << '\n';
        return nullptr;
    }
    alGetError();
    std::array<ALuint, buffer_count> buffers{};
    alGenBuffers(static_cast<ALsizei>(buffers.size()), buffers.data());
    if (alGetError() != AL_NO_ERROR) {
        std::cerr << "OpenAL has no buffers left to stream a sound\n";
        return nullptr;
    }
    std::unique_ptr<Stream> stream(
        new Stream(source, std::move(std::get<OggDecoder>(opened)), buffers, sound.frames()));
    // On failure the stream is freed here, and its destructor deletes the buffers.
    if (!stream->queue_free(loop)) return nullptr;
    return stream;
}

// `chunk_` holds one buffer's worth. At 44100 Hz stereo that is 44100 / 4 = 11025 frames times 2
// channels = 22050 samples, a quarter second. The max keeps at least one frame for rates below 4
// Hz.
Stream::Stream(const ALuint source, OggDecoder decoder, const std::array<ALuint, buffer_count> buffers,
               const std::uint64_t frames)
    : source_(source),
      decoder_(std::move(decoder)),
      buffers_(buffers),
      free_(buffers.begin(), buffers.end()),
      frames_(frames),
      chunk_(std::max<std::size_t>(1, decoder_.sample_rate() / buffers_per_second) * decoder_.channels()),
      format_(decoder_.channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16) {}

Stream::~Stream() {
    alSourceStop(source_);
    // The queue is detached from the source before the buffers are deleted, so none of them is
    // still in use.
    alSourcei(source_, AL_BUFFER, 0);
    alDeleteBuffers(static_cast<ALsizei>(buffers_.size()), buffers_.data());
}

bool Stream::update(const bool loop, const bool paused) {
    ALint state = AL_INITIAL;
    alGetSourcei(source_, AL_SOURCE_STATE, &state);
    // A stopped source has played its whole queue: at the end of the sound, or because frames
    // came too slowly to refill it, and then it plays on from the refilled queue.
    unqueue_played();
    if (!queue_free(loop)) return false;
    // An empty queue means every decoded frame has been played.
    if (queued_frames_.empty()) return false;
    if (paused && state == AL_PLAYING) alSourcePause(source_);
    if (!paused && state != AL_PLAYING) alSourcePlay(source_);
    return true;
}

Duration Stream::position() const {
    ALint offset = 0;
    alGetSourcei(source_, AL_SAMPLE_OFFSET, &offset);
    // This is the frames heard so far plus the offset into the buffer playing now, wrapped by the
    // sound's length. With 1000 frames, 1500 heard and offset 200, it is frame 700. A zero length
    // gives 0 instead of dividing by zero.
    const std::uint64_t at = heard_ + static_cast<std::uint64_t>(std::max(offset, 0));
    return play_time(frames_ == 0 ? 0 : at % frames_, decoder_.sample_rate());
}

void Stream::unqueue_played() {
    ALint played = 0;
    alGetSourcei(source_, AL_BUFFERS_PROCESSED, &played);
    for (; played > 0 && !queued_frames_.empty(); --played) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source_, 1, &buffer);
        free_.push_back(buffer);
        heard_ += queued_frames_.front();
        queued_frames_.pop_front();
    }
}

bool Stream::queue_free(const bool loop) {
    while (!free_.empty()) {
        const std::optional<std::size_t> samples = decode(loop);
        if (!samples) return false;
        // Zero samples means the sound has ended; the remaining buffers stay free.
        if (*samples == 0) return true;
        // A buffer leaves `free_` only after it is queued without error; one that fails stays
        // free.
        const ALuint buffer = free_.back();
        alGetError();
        alBufferData(buffer, format_, chunk_.data(), static_cast<ALsizei>(*samples * sizeof(std::int16_t)),
                     static_cast<ALsizei>(decoder_.sample_rate()));
        alSourceQueueBuffers(source_, 1, &buffer);
        if (alGetError() != AL_NO_ERROR) {
            std::cerr << "OpenAL refused a streamed sound of " << decoder_.sample_rate() << " Hz\n";
            return false;
        }
        free_.pop_back();
        queued_frames_.push_back(*samples / decoder_.channels());
    }
    return true;
}

std::optional<std::size_t> Stream::decode(const bool loop) {
    std::size_t filled = 0;
    bool rewound = false;  // and nothing decoded since
    for (;;) {
        const auto got = decoder_.read(std::span(chunk_).subspan(filled));
        if (const auto* error = std::get_if<LoadError>(&got)) {
            std::cerr << "A streamed sound stops: " << error->reason << '\n';
            return std::nullopt;
        }
        filled += std::get<std::size_t>(got);
        // `rewound` clears once anything is read after a rewind, so only a rewind that yields
        // nothing stops the loop.
        if (std::get<std::size_t>(got) > 0) rewound = false;
        // Short of full only at the end; an empty stream ends a loop too, rather than spin.
        if (filled == chunk_.size() || !loop || rewound) return filled;
        if (const auto error = decoder_.rewind()) {
            std::cerr << "A streamed sound stops: " << error->reason << '\n';
            return std::nullopt;
        }
        rewound = true;
    }
}

}  // namespace fw::openal
