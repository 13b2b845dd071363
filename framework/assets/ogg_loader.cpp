#include "framework/assets/ogg_loader.hpp"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace fw {

namespace {

// The file in memory, read through libvorbisfile's callbacks.
struct Reader {
    const Bytes& bytes;
    std::size_t position = 0;
};

std::size_t read_memory(void* out, std::size_t size, std::size_t count, void* source) {
    Reader& reader = *static_cast<Reader*>(source);
    if (size == 0) return 0;
    const std::size_t items = std::min(count, (reader.bytes.size() - reader.position) / size);
    std::memcpy(out, reader.bytes.data() + reader.position, items * size);
    reader.position += items * size;
    return items;
}

int seek_memory(void* source, ogg_int64_t offset, int whence) {
    Reader& reader = *static_cast<Reader*>(source);
    const auto size = static_cast<ogg_int64_t>(reader.bytes.size());
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) base = static_cast<ogg_int64_t>(reader.position);
    if (whence == SEEK_END) base = size;
    const ogg_int64_t target = base + offset;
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

// Closes the decoder however the decoding ends.
struct OpenFile {
    OggVorbis_File file{};
    ~OpenFile() { ov_clear(&file); }
};

}  // namespace

LoadResult<AudioSource> load_ogg(Bytes bytes) {
    Reader reader{bytes};
    // No close callback: the bytes belong to the caller.
    const ov_callbacks callbacks{read_memory, seek_memory, nullptr, tell_memory};
    OpenFile open;
    if (const int code = ov_open_callbacks(&reader, &open.file, nullptr, 0, callbacks); code != 0) {
        return LoadError{describe(code)};
    }
    const vorbis_info* info = ov_info(&open.file, -1);
    AudioSource sound{.samples = {},
                      .sample_rate = static_cast<std::uint32_t>(info->rate),
                      .channels = static_cast<std::uint16_t>(info->channels)};

    constexpr int big_endian = std::endian::native == std::endian::big ? 1 : 0;
    std::vector<char> buffer(16384);
    for (;;) {
        int link = 0;
        const long got = ov_read(&open.file, buffer.data(), static_cast<int>(buffer.size()), big_endian, 2, 1, &link);
        if (got == 0) break;
        // A hole is a lost page: the decoder picks up after it, as players do.
        if (got == OV_HOLE) continue;
        if (got < 0) return LoadError{describe(got)};
        const vorbis_info* link_info = ov_info(&open.file, link);
        if (link_info->rate != info->rate || link_info->channels != info->channels) {
            return LoadError{"stream changes its rate or channels"};
        }
        // Whole frames of 16-bit samples: `got` is a multiple of 2 * channels.
        const std::size_t first = sound.samples.size();
        sound.samples.resize(first + static_cast<std::size_t>(got) / 2);
        std::memcpy(sound.samples.data() + first, buffer.data(), static_cast<std::size_t>(got));
    }
    return sound;
}

}  // namespace fw
