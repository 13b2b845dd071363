#pragma once

#include <gtest/gtest.h>
#include <png.h>
#include <vorbis/vorbisenc.h>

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
    vorbis_info info;
    vorbis_info_init(&info);
    ASSERT_EQ(vorbis_encode_init_vbr(&info, channels, rate, 0.5f), 0);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    std::ofstream out(file, std::ios::binary);
    const auto write_page = [&](const ogg_page& page) {
        out.write(reinterpret_cast<const char*>(page.header), page.header_len);
        out.write(reinterpret_cast<const char*>(page.body), page.body_len);
    };
    ogg_page page;
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&dsp, &comment, &header, &comments, &codebooks);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &comments);
    ogg_stream_packetin(&stream, &codebooks);
    while (ogg_stream_flush(&stream, &page)) write_page(page);

    const auto drain = [&] {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) write_page(page);
            }
        }
    };
    constexpr long chunk = 1024;
    for (long done = 0; done < frames; done += chunk) {
        const long count = std::min(chunk, frames - done);
        float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
        for (long i = 0; i < count; ++i) {
            const double t = static_cast<double>(done + i) / static_cast<double>(rate);
            buffer[0][i] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * frequency * t));
            for (int c = 1; c < channels; ++c) buffer[c][i] = 0.0f;
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        drain();
    }
    vorbis_analysis_wrote(&dsp, 0);
    drain();
    while (ogg_stream_flush(&stream, &page)) write_page(page);

    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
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
