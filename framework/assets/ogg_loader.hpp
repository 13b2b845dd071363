#pragma once

#include <cstddef>

#include "framework/assets/audio_source.hpp"
#include "framework/assets/load_result.hpp"

namespace fw {

// A sound whose decoded samples would take more bytes than this is streamed as it plays.
inline constexpr std::size_t stream_above_bytes = 256 * 1024;

// Reads an Ogg Vorbis file into a sound. A short one is decoded whole into signed 16-bit
// samples in host byte order, interleaved; a long one keeps its file for streaming, once its
// headers and first second decode.
LoadResult<AudioSource> load_ogg(Bytes bytes);

}  // namespace fw
