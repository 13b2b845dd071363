#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "framework/app/app.hpp"
#include "framework/assets/asset_plugin.hpp"
#include "framework/assets/asset_server.hpp"
#include "framework/assets/assets.hpp"
#include "tests/support/ogg_file.hpp"
#include "tests/support/temp_dir.hpp"

namespace fw::asset_test {

namespace fs = std::filesystem;

using test_support::TempDir;

inline std::string read_bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes a PNG with libpng's simplified writer: `format` is a PNG_FORMAT_* value, `pixels`
// rows from the top, `colormap` the palette of a colour-mapped format.
inline void write_png(const fs::path& file, std::uint32_t width, std::uint32_t height, std::uint32_t format,
                      const void* pixels, const void* colormap = nullptr, std::uint32_t colormap_entries = 0) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = width;
    png.height = height;
    png.format = format;
    png.colormap_entries = colormap_entries;
    ASSERT_TRUE(png_image_write_to_file(&png, file.c_str(), 0, pixels, 0, colormap)) << png.message;
}

// Encodes `frames` frames at `rate` with libvorbisenc: a sine of `frequency` at half scale in
// channel 0 and silence in every other channel.
inline void write_ogg(const fs::path& file, int channels, long rate, long frames, double frequency) {
    test_support::write_ogg(file, channels, rate, frames, [&](const long frame, const int channel) {
        const double t = static_cast<double>(frame) / static_cast<double>(rate);
        return channel == 0 ? static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * frequency * t)) : 0.0f;
    });
}

// An app with the asset plugin, loading from a temporary folder.
class AssetApp : public ::testing::Test {
protected:
    AssetApp() { app.add_plugins(AssetPlugin(dir.path())); }

    AssetServer& server() { return *app.world().resource<AssetServer>(); }
    template <class T>
    Assets<T>& store() {
        return *app.world().resource<Assets<T>>();
    }
    // One frame.
    void step() { app.update(std::chrono::milliseconds(16)); }
    // Lets every requested load finish, then runs the frame that takes them in.
    void settle() {
        server().wait_idle();
        step();
    }

    TempDir dir;
    App app;
};

}  // namespace fw::asset_test
