#include "framework/assets/png_loader.hpp"

#include <png.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "framework/assets/opaque_rect.hpp"
#include "framework/assets/palette.hpp"

namespace fw {

namespace {

// A damaged header can claim pictures of terabytes; no picture of the game comes near this.
constexpr std::uint64_t max_pixels = std::uint64_t{16384} * 16384;

LoadError failure(png_image& png, std::string reason) {
    png_image_free(&png);
    return LoadError{std::move(reason)};
}

}  // namespace

LoadResult<Image> load_png(Bytes bytes) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return failure(png, png.message);
    const std::uint64_t pixels = std::uint64_t{png.width} * png.height;
    if (pixels > max_pixels) {
        return failure(png,
                       "picture too large (" + std::to_string(png.width) + " x " + std::to_string(png.height) + ")");
    }

    png.format = PNG_FORMAT_RGBA;
    Image image{.width = png.width, .height = png.height, .pixels = {}};
    image.pixels.resize(static_cast<std::size_t>(pixels * 4));
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) return failure(png, png.message);
    // Found here, off the main thread, while the pixels are at hand: the renderer skips what it hides.
    image.opaque = largest_opaque_rect(image);
    index_colours(image);
    return image;
}

}  // namespace fw
