/*
 * Tests the asset loaders. PNGs in RGBA, grey and palette formats must come out as 8-bit RGBA rows
 * from the top, with their largest opaque rectangle. Every game picture must match libpng's whole
 * decode, and large pictures of few colours must be held as indices. Pictures whose colours pass
 * 256 partway must keep every texel. Ogg Vorbis must keep its rate, channels and length, the game
 * font must load from the default assets root, and shader text must arrive byte for byte. AssetApp
 * tests write files into dir, load them through server(), settle(), then read store<T>().
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "framework/app/app.hpp"
#include "framework/assets/asset_plugin.hpp"
#include "framework/assets/audio_source.hpp"
#include "framework/assets/font.hpp"
#include "framework/assets/image.hpp"
#include "framework/assets/palette.hpp"
#include "framework/assets/png_loader.hpp"
#include "framework/assets/shader.hpp"
#include "tests/framework/asset_test_fixture.hpp"
#include "tests/support/picture.hpp"

namespace fw::asset_test {

namespace {

using std::chrono::milliseconds;

// One 3 x 2 picture: the format and bytes it is written with, and the RGBA and opaque rectangle
// the loader must give back.
struct PngCase {
    const char* name;
    std::uint32_t format;
    std::vector<std::uint8_t> stored;    // as the file's format holds it
    std::vector<std::uint8_t> colormap;  // RGB entries, for a palette
    std::vector<std::uint8_t> expected;  // RGBA, rows from the top
    // In the rgba case the alphas are 255, 128, 0, 40, 80 and 120, so only the top-left texel is
    // opaque and the rectangle is {0, 0, 1, 1}. Grey and palette pictures carry no alpha, so they
    // are opaque over the whole {0, 0, 3, 2}.
    TexelRect opaque;                    // the largest all opaque
};

TEST_F(AssetApp, PicturesOfEveryKindComeOutAs8BitRgbaRowsFromTheTop) {
    // 3 x 2 pictures: no two pixels alike, so a swapped row, column or channel shows.
    const std::vector<PngCase> cases = {
        {"rgba",
         PNG_FORMAT_RGBA,
         {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120},
         {},
         {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120},
         {0, 0, 1, 1}},
        {"grey",
         PNG_FORMAT_GRAY,
         {0, 60, 120, 180, 240, 255},
         {},
         {0,   0,   0,   255, 60,  60,  60,  255, 120, 120, 120, 255,
          180, 180, 180, 255, 240, 240, 240, 255, 255, 255, 255, 255},
         {0, 0, 3, 2}},
        {"palette",
         PNG_FORMAT_RGB_COLORMAP,
         {2, 0, 1, 1, 3, 2},
         {200, 10, 20, 30, 200, 40, 50, 60, 200, 90, 90, 90},
         {50, 60, 200, 255, 200, 10, 20, 255, 30, 200, 40, 255, 30, 200, 40, 255, 90, 90, 90, 255, 50, 60, 200, 255},
         {0, 0, 3, 2}},
    };
    std::vector<Handle<Image>> handles;
    for (const PngCase& c : cases) {
        const std::string path = std::string("sprites/") + c.name + ".png";
        // The palette entry count is the colormap bytes over three, here 12 / 3 = 4, and a null
        // colormap is passed for the other formats. In the palette case, stored index 2 maps to
        // entry (50, 60, 200), which is why the expected pixels begin 50, 60, 200, 255.
        write_png(dir.prepare(path), 3, 2, c.format, c.stored.data(), c.colormap.empty() ? nullptr : c.colormap.data(),
                  static_cast<std::uint32_t>(c.colormap.size() / 3));
        handles.push_back(server().load<Image>(path));
    }
    settle();

    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        // The handles were pushed in case order, so index i matches cases[i].
        const Image* image = store<Image>().get(handles[i]);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->width, 3u);
        EXPECT_EQ(image->height, 2u);
        EXPECT_EQ(image->pixels, cases[i].expected);
        EXPECT_EQ(image->opaque, cases[i].opaque);
    }
}

// Whether the RGBA texels hold at most 256 colours.
bool few_colours(const std::vector<std::uint8_t>& rgba) {
    std::set<std::uint32_t> colours;
    std::uint32_t last = 0;
    // The loop stops as soon as a 257th colour goes in, and the function then returns false.
    for (std::size_t i = 0; i < rgba.size() && colours.size() <= 256; i += 4) {
        // Packs red into the low byte and alpha into the high one. Alpha is widened to uint32
        // before the shift by 24, so it is not shifted as a signed int.
        const std::uint32_t colour = rgba[i] | rgba[i + 1] << 8 | rgba[i + 2] << 16 | std::uint32_t{rgba[i + 3]} << 24;
        // Runs of one colour are the common case, and a sanitized set is slow.
        if (i == 0 || colour != last) colours.insert(colour);
        last = colour;
    }
    return colours.size() <= 256;
}

// Decodes `file` and checks the texels against libpng's whole decode, and that a large picture
// of few colours is held as indices.
void expect_decoded_as_whole(const fs::path& file) {
    // The reference texels come from libpng's own whole decode of the same file.
    const std::vector<std::uint8_t> expected = game::test_support::Picture(file).rgba;
    const std::string bytes = read_bytes(file);
    auto result = load_png(Bytes(bytes.begin(), bytes.end()));
    ASSERT_TRUE(std::holds_alternative<Image>(result)) << std::get<LoadError>(result).reason;
    const Image& image = std::get<Image>(result);
    // The comparison goes through rgba_pixels, so it covers pictures held either as indices or as
    // texels.
    EXPECT_TRUE(rgba_pixels(image) == expected);
    // Indices are expected exactly when the picture has at least indexed_from_texels texels and at
    // most 256 colours.
    EXPECT_EQ(image.indexed(), expected.size() / 4 >= indexed_from_texels && few_colours(expected));
    // A picture held as indices keeps its pixels vector empty.
    EXPECT_EQ(image.pixels.empty(), image.indexed());
}

TEST(PngLoader, EveryPictureOfTheGameComesOutAsLibpngsWholeDecode) {
    int pictures = 0;
    for (const auto& entry : fs::recursive_directory_iterator(default_assets_root())) {
        if (entry.path().extension() != ".png") continue;
        SCOPED_TRACE(entry.path().string());
        expect_decoded_as_whole(entry.path());
        ++pictures;
    }
    // More than 50 are required, so a wrong or empty assets root fails instead of passing with
    // nothing checked.
    EXPECT_GT(pictures, 50);
}

TEST(PngLoader, PicturesKeepEveryTexelWhenTheirColoursOutgrowAPalettePartway) {
    TempDir dir;
    struct Case {
        const char* picture;
        std::uint32_t width, height;
        std::uint32_t new_colour_from;  // the first row of colours unseen above, each texel its own
    };
    const Case cases[] = {
        {"few colours", 256, 256, 256},
        {"a 257th colour in the last row", 300, 256, 255},
        {"many colours from the start", 256, 300, 0},
        {"small, of many colours", 64, 64, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        std::vector<std::uint8_t> pixels;
        for (std::uint32_t y = 0; y < c.height; ++y) {
            for (std::uint32_t x = 0; x < c.width; ++x) {
                // Rows above new_colour_from use (x / 7 + y) % 200, which is at most 200 colours.
                // From that row on, each texel gets its own 1000 + y * width + x. For example, the
                // 300 x 256 case with a limit of 255 stays within 200 colours until the last row
                // adds 300 new ones.
                const std::uint32_t colour = y >= c.new_colour_from ? 1000 + y * c.width + x : (x / 7 + y) % 200;
                // The bytes are the colour's low three bytes, and the alpha is 255 when the colour
                // divides by 3, else its low byte. For example, 1000 gives 232, 3, 0 and an alpha
                // of 232.
                pixels.insert(pixels.end(), {static_cast<std::uint8_t>(colour), static_cast<std::uint8_t>(colour >> 8),
                                             static_cast<std::uint8_t>(colour >> 16),
                                             static_cast<std::uint8_t>(colour % 3 == 0 ? 255 : colour)});
            }
        }
        // Each case overwrites the same file.
        const fs::path file = dir.prepare("sprites/picture.png");
        write_png(file, c.width, c.height, PNG_FORMAT_RGBA, pixels.data());
        expect_decoded_as_whole(file);
    }
}

// The largest absolute sample of `channel`.
int peak(const AudioSource& sound, std::size_t channel) {
    int largest = 0;
    // Samples are interleaved, so the walk starts at the channel's index and steps by the channel
    // count.
    for (std::size_t i = channel; i < sound.samples.size(); i += sound.channels) {
        largest = std::max(largest, std::abs(static_cast<int>(sound.samples[i])));
    }
    return largest;
}

TEST_F(AssetApp, OggVorbisDecodesToItsRateChannelsAndLength) {
    struct OggCase {
        const char* path;
        int channels;
        long rate;
        long frames;
    };
    const std::vector<OggCase> cases = {
        {"sounds/mono.ogg", 1, 22050, 11025},    // half a second
        {"sounds/stereo.ogg", 2, 44100, 33075},  // three quarters of a second
    };
    std::vector<Handle<AudioSource>> handles;
    for (const OggCase& c : cases) {
        write_ogg(dir.prepare(c.path), c.channels, c.rate, c.frames, 440.0);
        handles.push_back(server().load<AudioSource>(c.path));
    }
    settle();

    for (std::size_t i = 0; i < cases.size(); ++i) {
        const OggCase& c = cases[i];
        SCOPED_TRACE(c.path);
        const AudioSource* sound = store<AudioSource>().get(handles[i]);
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->sample_rate, static_cast<std::uint32_t>(c.rate));
        EXPECT_EQ(sound->channels, c.channels);
        // The last page's granule position trims the final block to the frames written.
        EXPECT_EQ(sound->samples.size(), static_cast<std::size_t>(c.frames * c.channels));
        // For example, 11025 frames at 22050 Hz is 11025 * 10^9 / 22050 = 500,000,000 ns.
        EXPECT_EQ(sound->duration(), std::chrono::nanoseconds(c.frames * 1'000'000'000 / c.rate));
        // The tone was written at half scale into the first channel, silence into the second.
        EXPECT_NEAR(peak(*sound, 0), 16384, 2000);
        if (c.channels == 2) {
            // The silent second channel must stay below 500, well under the tone's peak.
            EXPECT_LT(peak(*sound, 1), 500);
        }
    }
}

// Uses a plain App with AssetPlugin instead of the fixture, so the font comes from the default
// assets root. The store is read only after wait_idle and one update.
TEST(AssetFont, TheGameFontLoadsFromTheAssetsFolderNextToTheProgram) {
    App app;
    app.add_plugins(AssetPlugin());
    const AssetServer& server = *app.world().resource<AssetServer>();
    const Handle<Font> handle = server.load<Font>("GeistMono-Regular.otf");
    server.wait_idle();
    app.update(milliseconds(16));

    const Font* font = app.world().resource<Assets<Font>>()->get(handle);
    ASSERT_NE(font, nullptr) << "expected the font in " << default_assets_root();
    EXPECT_EQ(font->family_name(), "Geist Mono");
    EXPECT_TRUE(font->has_glyph(U'A'));
    EXPECT_TRUE(font->has_glyph(U'~'));
    // A script that a Latin monospace font does not cover.
    EXPECT_FALSE(font->has_glyph(U'\u4E2D'));
}

TEST_F(AssetApp, ShaderTextArrivesVerbatim) {
    // The carriage return, tab, two-byte UTF-8 letter and missing final newline make any
    // line-ending change, trimming or re-encoding show in the comparison.
    const std::string text =
        "#version 430\r\n#ifdef VERTEX\n\tvoid main() {}\n#endif\n// caf\xC3\xA9, no newline at the end";
    dir.write("shaders/cable.glsl", text);
    const Handle<Shader> handle = server().load<Shader>("shaders/cable.glsl");
    settle();

    ASSERT_NE(store<Shader>().get(handle), nullptr);
    EXPECT_EQ(store<Shader>().get(handle)->source, text);
}

}  // namespace

}  // namespace fw::asset_test
