/*
 * Tests largest_opaque_rect, which finds the largest rectangle by area made only of texels with
 * alpha 255. It returns a TexelRect whose x1 and y1 lie one past its last column and row, and an
 * empty one when there is none. Pictures are drawn from rows of text. The last test shows that a
 * rectangle stored on an image is dropped once the image is reached through get_mut.
 */
#include "framework/assets/opaque_rect.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "framework/assets/assets.hpp"

namespace fw {

// Lets GoogleTest print a TexelRect in failure messages; it is found by argument-dependent lookup,
// so it sits in namespace fw.
void PrintTo(const TexelRect& r, std::ostream* out) {
    *out << "(" << r.x0 << ", " << r.y0 << ")-(" << r.x1 << ", " << r.y1 << ")";
}

namespace {

// A picture drawn as rows of characters: '#' opaque, '+' nearly so, anything else clear.
Image picture(const std::vector<std::string>& rows) {
    // The width is taken from the first row, so every row must be that long.
    Image image{static_cast<std::uint32_t>(rows[0].size()), static_cast<std::uint32_t>(rows.size()), {}};
    for (const std::string& row : rows) {
        for (const char texel : row) {
            // 254 sits one short of opaque, to show that only 255 counts.
            const std::uint8_t alpha = texel == '#' ? 255 : texel == '+' ? 254 : 0;
            image.pixels.insert(image.pixels.end(), {10, 20, 30, alpha});
        }
    }
    return image;
}

TEST(OpaqueRect, IsTheLargestRectangleOfFullyOpaqueTexels) {
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        TexelRect expected;
    };
    // Rounded corners: the middle three rows give 8 by 3 = 24, the inner six columns give 6 by 5 =
    // 30, so {1, 0, 7, 5} wins. The tower likewise gives 1 by 5 = 5 against the bottom row's 3 by
    // 1 = 3.
    const Case cases[] = {
        {"all opaque", {"####", "####"}, {0, 0, 4, 2}},
        {"all clear", {"....", "...."}, {}},
        {"nearly opaque is not opaque", {"++++", "++++"}, {}},
        {"a clear rim", {"......", ".####.", ".####.", "......"}, {1, 1, 5, 3}},
        {"rounded corners: the taller block wins",
         {".######.", "########", "########", "########", ".######."},
         {1, 0, 7, 5}},
        {"an L: the wide foot beats the tall leg", {"#.....", "#.....", "######", "######"}, {0, 2, 6, 4}},
        {"a hole splits it: the larger side", {"###.##", "###.##", "###.##"}, {0, 0, 3, 3}},
        {"one texel", {"...", ".#.", "..."}, {1, 1, 2, 2}},
        {"a tower beats a wider, lower block", {"..#..", "..#..", "..#..", "..#..", "###.."}, {2, 0, 3, 5}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(largest_opaque_rect(picture(c.rows)), c.expected) << c.name;
    }
}

TEST(OpaqueRect, APictureWithoutItsPixelsHasNone) {
    Image freed = picture({"##", "##"});
    freed.pixels.clear();
    // With its pixels cleared the image has no texels to test, and the result is empty.
    EXPECT_TRUE(largest_opaque_rect(freed).empty());
}

TEST(OpaqueRect, AChangeThroughGetMutForgetsIt) {
    Assets<Image> images;
    Image card = picture({"##", "##"});
    card.opaque = largest_opaque_rect(card);
    const Handle<Image> handle = images.add(std::move(card));
    EXPECT_EQ(images.get(handle)->opaque, (TexelRect{0, 0, 2, 2}));
    // get_mut_untracked keeps the stored rectangle.
    EXPECT_EQ(images.get_mut_untracked(handle.id())->opaque, (TexelRect{0, 0, 2, 2}));
    // Reaching the image through get_mut, here to clear the alpha byte of texel 0, empties opaque,
    // so it must be found again.
    images.get_mut(handle)->pixels[3] = 0;
    EXPECT_FALSE(images.get(handle)->opaque.has_value());
}

}  // namespace
}  // namespace fw
