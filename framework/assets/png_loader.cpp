#include "framework/assets/png_loader.hpp"

#include <png.h>

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/assets/opaque_rect.hpp"
#include "framework/assets/palette.hpp"

namespace fw {

namespace {

// A damaged header can claim pictures of terabytes; no picture of the game comes near this.
constexpr std::uint64_t max_pixels = std::uint64_t{16384} * 16384;

std::optional<std::string> too_large(const std::uint32_t width, const std::uint32_t height) {
    if (std::uint64_t{width} * height <= max_pixels) return std::nullopt;
    return "picture too large (" + std::to_string(width) + " x " + std::to_string(height) + ")";
}

// Where the rows of a plain file go as they are decoded: into indices while the picture is large
// and of few colours, else into RGBA pixels. It also holds the file and libpng's first complaint.
struct Reading {
    const Bytes& bytes;
    Image& image;
    std::size_t at = 0;
    std::string error{};
    std::vector<std::uint8_t> row{};
    std::optional<ColourIndexer> indexer{};

    void take_row() {
        if (indexer && indexer->add(row.data(), image.width)) return;
        if (indexer) {
            // A 257th colour: the rows so far become pixels.
            image.pixels.reserve(std::size_t{image.width} * image.height * 4);
            image.pixels.resize(indexer->indices().size() * 4);
            write_colours(indexer->indices(), indexer->palette(), image.pixels.data());
            indexer.reset();
        }
        image.pixels.insert(image.pixels.end(), row.begin(), row.end());
    }
};

void read_bytes(png_structp png, png_bytep out, const std::size_t size) {
    auto& reading = *static_cast<Reading*>(png_get_io_ptr(png));
    if (reading.bytes.size() - reading.at < size) png_error(png, "read beyond end of data");
    std::memcpy(out, reading.bytes.data() + reading.at, size);
    reading.at += size;
}

// Keeps libpng's complaint and jumps back to the last `setjmp` on its structure.
[[noreturn]] void keep_error(png_structp png, const png_const_charp message) {
    auto& reading = *static_cast<Reading*>(png_get_error_ptr(png));
    if (reading.error.empty()) reading.error = message;
    png_longjmp(png, 1);
}

void ignore_warning(png_structp, png_const_charp) {}

// libpng's structures for reading one file.
struct PngReader {
    png_structp png;
    png_infop info;

    explicit PngReader(Reading& reading)
        : png(png_create_read_struct(PNG_LIBPNG_VER_STRING, &reading, keep_error, ignore_warning)),
          info(png == nullptr ? nullptr : png_create_info_struct(png)) {
        if (png != nullptr) png_set_read_fn(png, &reading, read_bytes);
    }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;
    ~PngReader() { png_destroy_read_struct(&png, &info, nullptr); }
};

enum class Header { plain, other, failed };

// The gamma of sRGB as a file states it: 1 / 2.2 in units of 1 / 100000.
constexpr png_fixed_point srgb_gamma = 45455;

// Reads the header: `plain` for 8-bit RGBA, not interlaced and in sRGB or of no stated gamma,
// the form of every picture of the game, whose rows are then the texels as they stand. What
// lives here must need no destroying, since a libpng error jumps out of it.
Header read_header(png_structp png, png_infop info) {
    if (setjmp(png_jmpbuf(png)) != 0) return Header::failed;
    png_set_benign_errors(png, 1);
    png_read_info(png, info);
    png_fixed_point gamma = srgb_gamma;
    png_get_gAMA_fixed(png, info, &gamma);
    const bool plain = png_get_bit_depth(png, info) == 8 && png_get_color_type(png, info) == PNG_COLOR_TYPE_RGBA &&
                       png_get_interlace_type(png, info) == PNG_INTERLACE_NONE && gamma == srgb_gamma;
    return plain ? Header::plain : Header::other;
}

// Decodes the rows of a plain file one at a time into `reading`; false on a libpng error,
// which jumps out of here as from `read_header`.
bool read_rows(png_structp png, Reading& reading) {
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    for (std::uint32_t y = 0; y < reading.image.height; ++y) {
        png_read_row(png, reading.row.data(), nullptr);
        reading.take_row();
    }
    return true;
}

LoadError failure(png_image& png, std::string reason) {
    png_image_free(&png);
    return LoadError{std::move(reason)};
}

// Decodes a file of any other form whole, through libpng's own conversions to 8-bit RGBA.
LoadResult<Image> read_whole(const Bytes& bytes) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return failure(png, png.message);
    if (auto reason = too_large(png.width, png.height)) return failure(png, *std::move(reason));
    png.format = PNG_FORMAT_RGBA;
    Image image{.width = png.width, .height = png.height, .pixels = {}};
    image.pixels.resize(std::size_t{png.width} * png.height * 4);
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) return failure(png, png.message);
    index_colours(image);
    return image;
}

// Decodes a plain file a row at a time, so that a large picture of few colours is never held
// whole as RGBA; nullopt for a file of another form.
std::optional<LoadResult<Image>> read_plain(const Bytes& bytes) {
    Image image;
    Reading reading{.bytes = bytes, .image = image};
    const PngReader reader(reading);
    if (reader.info == nullptr) return LoadError{"out of memory"};
    const Header header = read_header(reader.png, reader.info);
    if (header == Header::other) return std::nullopt;
    if (header == Header::failed) return LoadError{reading.error};
    image.width = png_get_image_width(reader.png, reader.info);
    image.height = png_get_image_height(reader.png, reader.info);
    if (auto reason = too_large(image.width, image.height)) return LoadError{*std::move(reason)};

    const std::size_t texels = std::size_t{image.width} * image.height;
    reading.row.resize(std::size_t{image.width} * 4);
    if (texels >= indexed_from_texels) {
        reading.indexer.emplace(texels);
    } else {
        image.pixels.reserve(texels * 4);
    }
    if (!read_rows(reader.png, reading)) return LoadError{reading.error};
    if (reading.indexer) reading.indexer->give(image);
    return image;
}

}  // namespace

LoadResult<Image> load_png(Bytes bytes) {
    std::optional<LoadResult<Image>> read = read_plain(bytes);
    LoadResult<Image> result = read ? *std::move(read) : read_whole(bytes);
    if (auto* image = std::get_if<Image>(&result)) {
        // Found here, off the main thread, while the texels are at hand: the renderer skips what it hides.
        image->opaque = largest_opaque_rect(*image);
    }
    return result;
}

}  // namespace fw
