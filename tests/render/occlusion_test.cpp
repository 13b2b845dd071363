/*
 * Tests two occlusion helpers. opaque_pixels turns a textured quad, a camera and its opaque
 * texels, widened or narrowed by opaque_reach for the filter, into the pixel rectangle the quad
 * hides. pieces splits a rectangle into parts, each drawn from the last occluder that hides it or
 * from the clear. Case tables compare exact results. expect_valid checks what every split must
 * satisfy: no more than most_pieces pieces, no overlap, full coverage, and every piece inside its
 * source occluder. It runs on hand-made stacks, a case past the cap and random stacks.
 */
#include "framework/backends/gl/occlusion.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "tests/render/print_pixel_rect.hpp"

namespace fw::gl {

// gtest finds this overload by argument-dependent lookup in fw::gl, so failing comparisons print a
// piece as its rectangle and its item, or as drawn from the clear when it has none.
void PrintTo(const Piece& piece, std::ostream* out) {
    PrintTo(piece.rect, out);
    *out << (piece.from ? " from " + std::to_string(*piece.from) : std::string(" from the clear"));
}

namespace {

// A 1280 x 720 window seen through a camera at the origin, one unit a pixel.
const glm::mat4 camera = glm::ortho(-640.0f, 640.0f, -360.0f, 360.0f, -1000.0f, 1000.0f);
constexpr glm::uvec2 window{1280, 720};
// The quads' picture counts as 10 x 10 texels, so the 100-pixel square gets ten pixels a texel.
constexpr glm::uvec2 texels{10, 10};

// A quad from `left` to `right` and `bottom` to `top` in the window's pixels as GL counts them.
Quad quad_over(float left, float bottom, float right, float top, float z = 0.0f) {
    // Maps window pixels to camera units with pixel (640, 360) at the origin; the corners run
    // top-left, top-right, bottom-right, bottom-left.
    const auto at = [&](float x, float y) { return glm::vec3(x - 640.0f, y - 360.0f, z); };
    return Quad{.corners = {at(left, top), at(right, top), at(right, bottom), at(left, bottom)},
                .texture = AssetId<Image>{1}};
}

// The 100-pixel square about the window's middle, ten pixels a texel.
Quad square() { return quad_over(590.0f, 310.0f, 690.0f, 410.0f); }

// Swapping min and max on an axis flips the picture along it; equal values stretch a single texel
// column across the quad.
Quad with_uvs(Quad quad, glm::vec2 min, glm::vec2 max) {
    quad.uv_min = min;
    quad.uv_max = max;
    return quad;
}

// `quad` turned by `degrees` anticlockwise about the window's middle.
Quad turned(Quad quad, float degrees) {
    // Turns about the z axis through the camera origin, which is the window's middle.
    const glm::mat4 turn = glm::rotate(glm::mat4(1.0f), glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f));
    for (glm::vec3& corner : quad.corners) corner = glm::vec3(turn * glm::vec4(corner, 1.0f));
    // Exactly a quarter turn lands on whole pixels; the sine and cosine of it are not exact.
    if (std::fmod(degrees, 90.0f) == 0.0f) {
        for (glm::vec3& corner : quad.corners) corner = glm::round(corner);
    }
    return quad;
}

Quad tinted(Quad quad, Color color) {
    quad.color = color;
    return quad;
}

TEST(Occlusion, AQuadHidesThePixelsWhoseCentresItCoversWithOpaqueSamples) {
    // Texel rectangles are min then max, with max exclusive; texel row 0 is the picture's top row.
    const TexelRect whole{0, 0, 10, 10};
    // The two left columns and the top row are see-through.
    const TexelRect rimmed{2, 1, 10, 10};
    struct Case {
        const char* name;
        Quad quad;
        TexelRect opaque;
        ImageFilter filter;
        PixelRect expected;
    };
    // Texel column tx of the square spans pixels 590 + 10tx to 600 + 10tx. For example, the rim's
    // first opaque column 2 starts at 610, and its see-through top row ends the opaque part at 410
    // - 10 = 400. Linear sampling pulls each side in by half a texel, 5 pixels. A u range of 0 to
    // 0.4 spreads four texels over 100 pixels, 25 each, so the two see-through columns end at 640.
    const Case cases[] = {
        {"an opaque picture", square(), whole, ImageFilter::Nearest, {{590, 310}, {690, 410}}},
        {"linear sampling reaches half a texel in", square(), whole, ImageFilter::Linear, {{595, 315}, {685, 405}}},
        {"a see-through rim", square(), rimmed, ImageFilter::Nearest, {{610, 310}, {690, 400}}},
        {"a see-through rim sampled linearly", square(), rimmed, ImageFilter::Linear, {{615, 315}, {685, 395}}},
        {"flipped left to right",
         with_uvs(square(), {1.0f, 0.0f}, {0.0f, 1.0f}),
         rimmed,
         ImageFilter::Nearest,
         {{590, 310}, {670, 400}}},
        {"flipped top to bottom",
         with_uvs(square(), {0.0f, 1.0f}, {1.0f, 0.0f}),
         rimmed,
         ImageFilter::Nearest,
         {{610, 320}, {690, 410}}},
        {"a sub-rectangle of the opaque texels",
         with_uvs(square(), {0.5f, 0.5f}, {1.0f, 1.0f}),
         rimmed,
         ImageFilter::Nearest,
         {{590, 310}, {690, 410}}},
        {"a sub-rectangle half on the rim",
         with_uvs(square(), {0.0f, 0.0f}, {0.4f, 1.0f}),
         rimmed,
         ImageFilter::Nearest,
         {{640, 310}, {690, 400}}},
        {"a sub-rectangle of the rim alone",
         with_uvs(square(), {0.0f, 0.0f}, {0.2f, 1.0f}),
         rimmed,
         ImageFilter::Nearest,
         {}},
        {"one column of opaque texels stretched across",
         with_uvs(square(), {0.55f, 0.0f}, {0.55f, 1.0f}),
         rimmed,
         ImageFilter::Nearest,
         {{590, 310}, {690, 400}}},
        {"a quarter turn: u runs up the screen",
         turned(square(), 90.0f),
         rimmed,
         ImageFilter::Nearest,
         {{600, 330}, {690, 410}}},
        {"turned a little", turned(square(), 30.0f), whole, ImageFilter::Nearest, {}},
        {"tinted see-through", tinted(square(), Color{1.0f, 1.0f, 1.0f, 0.999f}), whole, ImageFilter::Nearest, {}},
        {"tinted in colour alone",
         tinted(square(), Color{0.2f, 0.5f, 0.1f, 1.0f}),
         whole,
         ImageFilter::Nearest,
         {{590, 310}, {690, 410}}},
        {"a picture without opaque texels", square(), {}, ImageFilter::Nearest, {}},
        {"edges between pixel centres",
         quad_over(590.25f, 310.75f, 689.75f, 409.25f),
         whole,
         ImageFilter::Nearest,
         {{590, 311}, {690, 409}}},
        {"edges on pixel centres leave those pixels out",
         quad_over(590.5f, 310.0f, 689.5f, 410.0f),
         whole,
         ImageFilter::Nearest,
         {{591, 310}, {689, 410}}},
        {"edges just short of pixel centres",
         quad_over(590.49f, 310.0f, 689.51f, 410.0f),
         whole,
         ImageFilter::Nearest,
         {{591, 310}, {689, 410}}},
        {"partly off the window",
         quad_over(-50.0f, 310.0f, 50.0f, 410.0f),
         whole,
         ImageFilter::Nearest,
         {{0, 310}, {50, 410}}},
        {"beyond the far plane", quad_over(590.0f, 310.0f, 690.0f, 410.0f, 2000.0f), whole, ImageFilter::Nearest, {}},
    };
    // Each case widens the opaque texels for its filter with opaque_reach before projecting.
    for (const Case& c : cases) {
        EXPECT_EQ(opaque_pixels(c.quad, camera, window, texels, opaque_reach(c.opaque, c.filter)), c.expected)
            << c.name;
    }
}

TEST(Occlusion, AQuadSeenInPerspectiveHidesNothing) {
    // The camera sits 600 units back, and the top two corners are lifted to z 50, tilting the
    // quad.
    const glm::mat4 perspective = glm::perspective(glm::radians(60.0f), 16.0f / 9.0f, 1.0f, 5000.0f) *
                                  glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, -600.0f));
    Quad tilted = square();
    tilted.corners[0].z = tilted.corners[1].z = 50.0f;
    EXPECT_EQ(opaque_pixels(tilted, perspective, window, texels, opaque_reach({0, 0, 10, 10}, ImageFilter::Nearest)),
              PixelRect{});
}

// Expects `made` to cover `rect` exactly once, within the cap, each piece drawn from an
// occluder inside that occluder's pixels.
void expect_valid(const PixelRect& rect, const std::vector<Occluder>& occluders, const std::vector<Piece>& made,
                  const std::string& name) {
    // most_pieces caps how many parts pieces may return.
    EXPECT_LE(made.size(), most_pieces) << name;
    std::int64_t area = 0;
    for (std::size_t i = 0; i < made.size(); ++i) {
        const PixelRect& piece = made[i].rect;
        EXPECT_GT(piece.area(), 0) << name;
        EXPECT_TRUE(glm::all(glm::greaterThanEqual(piece.min, rect.min)) &&
                    glm::all(glm::lessThanEqual(piece.max, rect.max)))
            << name << ": a piece outside";
        area += piece.area();
        for (std::size_t j = i + 1; j < made.size(); ++j) {
            // The overlap is the box from the larger mins to the smaller maxes; pieces that only
            // share an edge give zero width there.
            const PixelRect both{glm::max(piece.min, made[j].rect.min), glm::min(piece.max, made[j].rect.max)};
            EXPECT_EQ(both.area(), 0) << name << ": pieces overlap";
        }
        // A piece drawn from the clear has no occluder to check.
        if (!made[i].from) continue;
        const auto occluder =
            std::ranges::find_if(occluders, [&](const Occluder& o) { return o.item == *made[i].from; });
        ASSERT_NE(occluder, occluders.end()) << name;
        EXPECT_TRUE(glm::all(glm::greaterThanEqual(piece.min, occluder->rect.min)) &&
                    glm::all(glm::lessThanEqual(piece.max, occluder->rect.max)))
            << name << ": a piece drawn from an item that does not hide it";
    }
    // With no overlap and every piece inside the rectangle, equal total area means the pieces tile
    // it exactly.
    EXPECT_EQ(area, rect.area()) << name << ": the pieces do not make up the rectangle";
}

std::vector<Piece> sorted(std::vector<Piece> pieces) {
    // Both sides are sorted by corners and then item before comparing, so order does not count;
    // 999 puts clear pieces after numbered ones on the same rectangle.
    std::ranges::sort(pieces, {}, [](const Piece& p) {
        return std::tuple(p.rect.min.x, p.rect.min.y, p.rect.max.x, p.rect.max.y, p.from.value_or(999));
    });
    return pieces;
}

// `count` occluders over `rect`, numbered from `first`, as cards stacked on one spot are.
std::vector<Occluder> stack(std::size_t first, std::size_t count, const PixelRect& rect) {
    // Same rectangle, consecutive ids: a later id lies on top of an earlier one.
    std::vector<Occluder> cards;
    for (std::size_t i = 0; i < count; ++i) cards.push_back({first + i, rect});
    return cards;
}

std::vector<Occluder> joined(std::vector<std::vector<Occluder>> parts) {
    std::vector<Occluder> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

TEST(Occlusion, ARectangleIsDrawnFromTheLastItemThatHidesEnoughOfEachPartOfIt) {
    const PixelRect rect{{0, 0}, {1000, 1000}};
    const PixelRect beyond{{-10, -10}, {2000, 2000}};
    const PixelRect middle{{200, 300}, {600, 700}};
    const PixelRect left{{0, 0}, {600, 1000}};
    const PixelRect right{{400, 0}, {1000, 1000}};
    // What lies around the middle, top and bottom bands first.
    const PixelRect around_middle[] = {
        {{0, 0}, {1000, 300}}, {{0, 700}, {1000, 1000}}, {{0, 300}, {200, 700}}, {{600, 300}, {1000, 700}}};
    struct Case {
        const char* name;
        std::vector<Occluder> occluders;
        std::vector<Piece> expected;
    };
    // The cases show that a stack of three cards is cut out while a single card, or a 10 x 10 card
    // on a stack, is not. Higher ids win: where both stacks cover x 400 to 600, item 4 is drawn.
    const Case cases[] = {
        {"nothing hides it", {}, {{rect, std::nullopt}}},
        {"one item hides all of it", {{3, beyond}}, {{rect, 3}}},
        {"a later item elsewhere changes nothing", {{0, beyond}, {2, {{2000, 2000}, {2100, 2100}}}}, {{rect, 0}}},
        {"one card over a background hides too little to cut", {{0, beyond}, {5, middle}}, {{rect, 0}}},
        {"the top card of a stack is cut out of the background",
         joined({{{0, beyond}}, stack(1, 3, middle)}),
         {{middle, 3}, {around_middle[0], 0}, {around_middle[1], 0}, {around_middle[2], 0}, {around_middle[3], 0}}},
        {"a stack with nothing under it",
         stack(1, 3, middle),
         {{middle, 3},
          {around_middle[0], std::nullopt},
          {around_middle[1], std::nullopt},
          {around_middle[2], std::nullopt},
          {around_middle[3], std::nullopt}}},
        {"a small card on a stack is not worth a cut: the stack's top is",
         joined({{{0, beyond}}, stack(1, 3, middle), {{9, {{300, 400}, {310, 410}}}}}),
         {{middle, 3}, {around_middle[0], 0}, {around_middle[1], 0}, {around_middle[2], 0}, {around_middle[3], 0}}},
        {"two stacks side by side, the later over the earlier",
         joined({stack(1, 2, left), stack(3, 2, right)}),
         {{{{0, 0}, {400, 1000}}, 2}, {{{400, 0}, {1000, 1000}}, 4}}},
        {"a stack under a card that covers all of it", joined({stack(1, 3, middle), {{7, beyond}}}), {{rect, 7}}},
    };
    for (const Case& c : cases) {
        const std::vector<Piece> made = pieces(rect, c.occluders);
        EXPECT_EQ(sorted(made), sorted(c.expected)) << c.name;
        expect_valid(rect, c.occluders, made, c.name);
    }
}

TEST(Occlusion, PastTheCapWhatIsLeftIsDrawnFromWhatCoversItWhole) {
    const PixelRect rect{{0, 0}, {4000, 4000}};
    std::vector<Occluder> occluders{{0, {{0, 0}, {4000, 4000}}}};
    // Twenty stacks, each worth cutting out.
    for (int i = 0; i < 20; ++i) {
        // Spots step 190 while being 300 wide, so neighbours overlap by 110 pixels on each axis;
        // the last spans 3610 to 3910.
        const PixelRect spot{{i * 190, i * 190}, {i * 190 + 300, i * 190 + 300}};
        // Ids continue from the current count, so the background is 0 and the first stack is 1 to
        // 3.
        for (const Occluder& card : stack(occluders.size(), 3, spot)) occluders.push_back(card);
    }
    const std::vector<Piece> made = pieces(rect, occluders);
    expect_valid(rect, occluders, made, "twenty stacks on a background");
    EXPECT_GT(made.size(), 1u) << "the last stack is cut out";
    EXPECT_TRUE(std::ranges::all_of(made, [](const Piece& p) { return p.from.has_value(); }))
        << "the background lies under everything";
}

TEST(Occlusion, RandomStacksAreCutIntoPiecesThatEachItemHides) {
    // A fixed seed makes every round the same on every run.
    std::mt19937 random(1225);
    const auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int round = 0; round < 300; ++round) {
        const PixelRect rect{{between(0, 800), between(0, 800)}, {between(900, 1600), between(900, 1600)}};
        std::vector<Occluder> occluders;
        // Up to 16 occluders, 1 to 800 pixels on a side, placed from -50 to 1500, so many stick
        // out of the rectangle or miss it.
        for (int n = between(0, 16), i = 0; i < n; ++i) {
            const glm::ivec2 min{between(-50, 1500), between(-50, 1500)};
            occluders.push_back(
                {std::size_t(i * 2 + between(0, 1)), {min, min + glm::ivec2(between(1, 800), between(1, 800))}});
        }
        expect_valid(rect, occluders, pieces(rect, occluders), "round " + std::to_string(round));
    }
}

}  // namespace
}  // namespace fw::gl
