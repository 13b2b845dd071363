/*
 * Decodes an Ogg Vorbis file held in memory through libvorbisfile, which reads it by the read,
 * seek and tell callbacks over a shared byte buffer. `open` builds a heap `State` holding both the
 * reader and the `OggVorbis_File` that points at it. It opens the stream and records its rate,
 * channels and total frame count before handing the `State` to the decoder. `read` then fills a
 * span with interleaved native-endian signed 16-bit samples, whole frames at a time, and `rewind`
 * seeks back to the first frame. Library error codes become a `LoadError` with a short text.
 */
#include "framework/assets/ogg_decoder.hpp"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <utility>

namespace fw {

namespace {

// The file in memory, read through libvorbisfile's callbacks.
struct Reader {
    std::shared_ptr<const Bytes> bytes;
    std::size_t position = 0;
};

std::size_t read_memory(void* out, std::size_t size, std::size_t count, void* source) {
    Reader& reader = *static_cast<Reader*>(source);
    if (size == 0) return 0;
    // Counts only whole items that remain, capped by `count`: 10 bytes left with `size` 4 and
    // `count` 5 gives 2 items, 8 bytes copied.
    const std::size_t items = std::min(count, (reader.bytes->size() - reader.position) / size);
    // An empty file has no data pointer to copy from.
    if (items == 0) return 0;
    std::memcpy(out, reader.bytes->data() + reader.position, items * size);
    reader.position += items * size;
    return items;
}

int seek_memory(void* source, ogg_int64_t offset, int whence) {
    Reader& reader = *static_cast<Reader*>(source);
    const auto size = static_cast<ogg_int64_t>(reader.bytes->size());
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(reader.position);
    if (whence == SEEK_END) base = size;
    const ogg_int64_t target = base + offset;
    // Keeping the position within the buffer means the subtraction in `read_memory` never wraps.
    if (target < 0 || target > size) return -1;
    reader.position = static_cast<std::size_t>(target);
    return 0;
}

long tell_memory(void* source) { return static_cast<long>(static_cast<Reader*>(source)->position); }

const char* describe(long code) {
    switch (code) {
        case OV_EREAD:
            return "read error";
        case OV_ENOTVORBIS:
            return "not Vorbis data";
        case OV_EVERSION:
            return "unsupported Vorbis version";
        case OV_EBADHEADER:
            return "bad Vorbis header";
        case OV_EBADLINK:
            return "damaged stream";
        case OV_EFAULT:
            return "decoder fault";
        default:
            return "undecodable data";
    }
}

}  // namespace

// The decoder points into itself, so it stays where it was opened.
struct OggDecoder::State {
    Reader reader;
    OggVorbis_File file{};
    std::uint32_t sample_rate = 0;
    std::uint16_t channels = 0;
    std::uint64_t frames = 0;
    // Set only once `ov_open_callbacks` succeeds, so the destructor clears only a file that was
    // opened.
    bool opened = false;

    ~State() {
        if (opened) ov_clear(&file);
    }
};

OggDecoder::OggDecoder(std::unique_ptr<State> state) : state_(std::move(state)) {}
// Moving hands over the `State` pointer; the `State` itself, which the library points into, stays
// where it is.
OggDecoder::OggDecoder(OggDecoder&&) noexcept = default;
OggDecoder& OggDecoder::operator=(OggDecoder&&) noexcept = default;
OggDecoder::~OggDecoder() = default;

std::variant<OggDecoder, LoadError> OggDecoder::open(std::shared_ptr<const Bytes> file) {
    auto state = std::make_unique<State>();
    state->reader.bytes = std::move(file);
    // No close callback: the reader owns its share of the file.
    const ov_callbacks callbacks{read_memory, seek_memory, nullptr, tell_memory};
    // The library keeps the reader's address, which holds because the `State` lives on the heap.
    if (const int code = ov_open_callbacks(&state->reader, &state->file, nullptr, 0, callbacks); code != 0) {
        return LoadError{describe(code)};
    }
    state->opened = true;
    const vorbis_info* info = ov_info(&state->file, -1);
    const ogg_int64_t frames = ov_pcm_total(&state->file, -1);
    // A negative total is an error code; returning here leaves the `State` destructor to clear the
    // opened file.
    if (frames < 0) return LoadError{describe(frames)};
    state->sample_rate = static_cast<std::uint32_t>(info->rate);
    state->channels = static_cast<std::uint16_t>(info->channels);
    state->frames = static_cast<std::uint64_t>(frames);
    return OggDecoder(std::move(state));
}

std::uint32_t OggDecoder::sample_rate() const { return state_->sample_rate; }
std::uint16_t OggDecoder::channels() const { return state_->channels; }
std::uint64_t OggDecoder::frames() const { return state_->frames; }

std::variant<std::size_t, LoadError> OggDecoder::read(const std::span<std::int16_t> out) {
    constexpr int big_endian = std::endian::native == std::endian::big ? 1 : 0;
    const std::size_t frame = state_->channels;
    std::size_t written = 0;
    while (out.size() - written >= frame) {
        // Room in bytes, rounded down to whole frames: 1001 free samples in stereo give 1000
        // samples, 2000 bytes.
        const std::size_t room = (out.size() - written) / frame * frame * sizeof(std::int16_t);
        int link = 0;
        char* into = reinterpret_cast<char*>(out.data() + written);
        // The request is capped at 1 MiB so that it fits the library's `int`; the arguments ask
        // for 2-byte signed words.
        const long got = ov_read(&state_->file, into, static_cast<int>(std::min<std::size_t>(room, 1 << 20)),
                                 big_endian, 2, 1, &link);
        // End of stream: the count so far is returned, which may fall short of the span.
        if (got == 0) break;
        // A hole is a lost page: the decoder picks up after it, as players do.
        if (got == OV_HOLE) continue;
        if (got < 0) return LoadError{describe(got)};
        const vorbis_info* info = ov_info(&state_->file, link);
        // Each chained link is checked against what `open` recorded, since the output has one rate
        // and layout.
        if (static_cast<std::uint32_t>(info->rate) != state_->sample_rate || info->channels != state_->channels) {
            return LoadError{"stream changes its rate or channels"};
        }
        // Whole frames of 16-bit samples: `got` is a multiple of 2 * channels.
        written += static_cast<std::size_t>(got) / sizeof(std::int16_t);
    }
    // A count of samples, not frames.
    return written;
}

std::optional<LoadError> OggDecoder::rewind() {
    if (const int code = ov_pcm_seek(&state_->file, 0); code != 0) return LoadError{describe(code)};
    return std::nullopt;
}

}  // namespace fw
