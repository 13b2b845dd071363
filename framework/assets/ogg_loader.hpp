#pragma once

#include "framework/assets/audio_source.hpp"
#include "framework/assets/load_result.hpp"

namespace fw {

// Decodes an Ogg Vorbis file into signed 16-bit samples in host byte order, interleaved.
LoadResult<AudioSource> load_ogg(Bytes bytes);

}  // namespace fw
