/*
 * Tests index_colours, which turns a large enough picture of at most 256 colours into a palette
 * plus indices and frees its RGBA pixels. It also checks the readers that must give the same
 * answers either way: rgba_pixels, alpha and largest_opaque_rect. The cases sit on both limits:
 * 257 colours, and 255 by 257 = 65535 texels, one short of 256 by 256, both stay RGBA.
 */
#include "framework/assets/palette.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "framework/assets/opaque_rect.hpp"

namespace fw {
namespace {

// A picture of `width` x `height` in diagonal bands of `colours` colours, no two alike, the
// first half of them opaque and the rest see-through to differing degrees.
Image picture(const std::uint32_t width, const std::uint32_t height, const std::uint32_t colours) {
    Image image{width, height, {}};
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            // Bands three texels wide shift by one per row. The colour number goes into red and
            // green, so up to 65536 stay distinct. With 4 colours, colours 0 and 1 get alpha 255,
            // while 2 and 3 get 14 and 21.
            const std::uint32_t colour = (x / 3 + y) % colours;
            const auto alpha = static_cast<std::uint8_t>(colour < (colours + 1) / 2 ? 255 : colour * 7 % 255);
            image.pixels.insert(image.pixels.end(),
                                {static_cast<std::uint8_t>(colour), static_cast<std::uint8_t>(colour >> 8), 77, alpha});
        }
    }
    return image;
}

TEST(Palette, ALargePictureOfFewColoursIsHeldAsIndicesThatGiveItsPixelsBack) {
    struct Case {
        const char* picture;
        std::uint32_t width, height, colours;
        bool indexed;
    };
    const Case cases[] = {
        {"256 colours", 256, 256, 256, true},
        {"one colour", 512, 128, 1, true},
        {"257 colours", 256, 256, 257, false},
        {"one texel short of large", 255, 257, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        const Image original = picture(c.width, c.height, c.colours);
        Image image = original;
        index_colours(image);
        ASSERT_EQ(image.indexed(), c.indexed);
        EXPECT_TRUE(image.has_texels());
        EXPECT_EQ(image.pixels.empty(), c.indexed) << "the pixels are freed once indexed";
        EXPECT_LE(image.palette.size(), 256u);
        // The indices must give back every byte of the original pixels.
        EXPECT_TRUE(rgba_pixels(image) == original.pixels);
        EXPECT_EQ(largest_opaque_rect(image), largest_opaque_rect(original));
        // The first, second and last texel, read through alpha, must match the fourth byte of the
        // original.
        for (const std::size_t texel : {std::size_t{0}, std::size_t{1}, std::size_t{c.width} * c.height - 1}) {
            EXPECT_EQ(image.alpha(texel), original.pixels[texel * 4 + 3]) << "texel " << texel;
        }
    }
}

TEST(Palette, APictureShortOfPixelsStaysAsItIs) {
    Image image = picture(256, 256, 4);
    // Four bytes short, one texel's worth: index_colours leaves the image as it is, and has_texels
    // and largest_opaque_rect treat it as having no texels.
    image.pixels.resize(image.pixels.size() - 4);
    index_colours(image);
    EXPECT_FALSE(image.indexed());
    EXPECT_FALSE(image.has_texels());
    EXPECT_EQ(largest_opaque_rect(image), TexelRect{});
}

}  // namespace
}  // namespace fw
