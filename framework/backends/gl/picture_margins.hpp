#pragma once

#include "framework/assets/image.hpp"
#include "framework/render/gpu_images.hpp"

namespace fw::gl {

// The texels of `image` worth keeping on the GPU: where its fully transparent margins are
// large, the smallest rectangle holding every texel that shows, with one more texel on each
// side (within the picture), as far as linear sampling reaches; otherwise the whole picture.
// A picture that shows nothing keeps one texel; one with fewer pixels than its size needs is
// kept whole, for the upload to refuse.
TexelRect kept_texels(const Image& image);

}  // namespace fw::gl
