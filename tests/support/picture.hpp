/*
 * Loads a PNG through libpng's simplified API into tightly packed 8-bit RGBA, and compares colours
 * with a tolerance of two steps per channel, to check pixels against a reference image.
 */
#pragma once

#include <png.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/x_server.hpp"

namespace game::test_support {

// Colours within two steps of each other on every channel.
inline bool near(const Rgb a, const Rgb b) {
    // For example, (100, 50, 0) and (102, 48, 1) are near, while (100, 50, 0) and (103, 50, 0) are
    // not.
    return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2;
}

// A PNG file's pixels, to hold against what a window shows.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    explicit Picture(const std::filesystem::path& file) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_file(&image, file.c_str())) {
            throw std::runtime_error("cannot read " + file.string());
        }
        // Asking for RGBA makes libpng convert whatever the file stores to four bytes per pixel,
        // which `index` and `opaque` rely on. A zero row stride means the rows are packed with no
        // gaps.
        image.format = PNG_FORMAT_RGBA;
        rgba.resize(PNG_IMAGE_SIZE(image));
        if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
            throw std::runtime_error("cannot decode " + file.string());
        }
        width = static_cast<int>(image.width);
        height = static_cast<int>(image.height);
    }
    Rgb at(const int x, const int y) const {
        const std::uint8_t* p = &rgba[index(x, y)];
        return {p[0], p[1], p[2]};
    }
    bool opaque(const int x, const int y) const { return rgba[index(x, y) + 3] == 255; }

private:
    // Row-major at 4 bytes per pixel: in a picture 10 wide, (3, 2) starts at byte (2*10+3)*4 = 92.
    // Callers must keep x and y inside the picture.
    std::size_t index(const int x, const int y) const {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    }
};

}  // namespace game::test_support
