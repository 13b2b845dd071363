#pragma once

#include <cstdint>
#include <vector>

namespace fw {

// Asset: a decoded picture, 8-bit RGBA, rows from the top, as the file stores its colours (sRGB).
struct Image {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes
};

}  // namespace fw
