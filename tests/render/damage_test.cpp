/*
 * Tests fw::gl::damage, which compares the draw list of the last frame with the current one. It
 * returns the pixel rectangles that need redrawing, or no value when the whole window must be
 * redrawn. The helpers build lists for a 1280 x 720 window where one world unit is one pixel and
 * the origin is the centre. pixels_of predicts the rectangle that a changed square should damage:
 * its extent plus a two-pixel margin, in GL pixels counted up from the bottom left. The three
 * tests cover exact rectangles for bounded changes, a full redraw for changes that cannot be
 * bounded, and the merging of many scattered changes into a few rectangles.
 */
#include "framework/backends/gl/damage.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "framework/render/draw_list.hpp"
#include "tests/render/print_pixel_rect.hpp"

namespace fw::gl {

namespace {

using Rects = std::optional<std::vector<PixelRect>>;

// A list for a 1280 x 720 window seen through a camera at the origin, one unit a pixel.
DrawList empty_list() {
    DrawList list;
    // The orthographic projection maps x from -640 to 640 and y from -360 to 360 onto the window,
    // so one unit is one pixel.
    list.view_projection = glm::ortho(-640.0f, 640.0f, -360.0f, 360.0f, -1000.0f, 1000.0f);
    list.logical_size = {1280.0f, 720.0f};
    // Logical and physical sizes are equal, so no scale factor enters the pixel sums.
    list.physical_size = {1280, 720};
    return list;
}

// A `size` x `size` picture centred on (x, y) at depth `z`.
Quad square(float x, float y, float size, float z = 0.0f) {
    // The corners run top-left, top-right, bottom-right, bottom-left. Every square shares texture
    // 7, so squares differ only in place, depth and colour.
    const float h = size * 0.5f;
    return Quad{.corners = {glm::vec3(x - h, y + h, z), glm::vec3(x + h, y + h, z), glm::vec3(x + h, y - h, z),
                            glm::vec3(x - h, y - h, z)},
                .texture = AssetId<Image>{7}};
}

// The items queued in this order, each at its own corners' depth.
DrawList list_of(const std::vector<DrawItem>& items) {
    DrawList list = empty_list();
    for (const DrawItem& item : items) {
        // A quad's depth comes from its first corner; every other item is pushed at depth 0.
        const float depth = std::holds_alternative<Quad>(item) ? std::get<Quad>(item).corners[0].z : 0.0f;
        list.push(depth, std::holds_alternative<TextDraw>(item) ? DrawLayer::Text : DrawLayer::Picture, item);
    }
    // Sorting puts the items in the order damage receives them in a real frame, so a change of
    // depth shows up as a change of order.
    list.sort();
    return list;
}

// A mesh placed at (x, y), bounded by a 40 x 20 rectangle about its origin or not bounded.
MeshDraw strip(float x, float y, bool bounded, std::shared_ptr<const BindGroup> group) {
    MeshDraw mesh{.mesh = AssetId<Mesh>{3}, .shader = AssetId<Shader>{4}, .bind_group = std::move(group)};
    mesh.model = glm::translate(glm::mat4(1.0f), glm::vec3(x, y, 0.0f));
    // The bounds are given about the mesh's own origin. damage has only the model matrix to place
    // them, and leaving them unset makes the mesh unboundable.
    if (bounded) mesh.bounds = Bounds2d{{-20.0f, -10.0f}, {20.0f, 10.0f}};
    return mesh;
}

// Pixels of a square of `size` about world (x, y), margin included, as GL counts them.
PixelRect pixels_of(float x, float y, float size) {
    const float h = size * 0.5f;
    // Example: a square of size 20 at (100, 100) has h = 10, giving min (640 + 100 - 10 - 2, 360 +
    // 100 - 10 - 2) = (728, 448) and max (752, 472). The ivec2 conversion truncates the floats.
    return {glm::ivec2(640.0f + x - h - 2.0f, 360.0f + y - h - 2.0f),
            glm::ivec2(640.0f + x + h + 2.0f, 360.0f + y + h + 2.0f)};
}

// The smallest rectangle holding both a and b.
PixelRect both(const PixelRect& a, const PixelRect& b) { return {glm::min(a.min, b.min), glm::max(a.max, b.max)}; }

// The rectangles in an order of their own, to compare sets of them.
std::vector<PixelRect> sorted(std::vector<PixelRect> rects) {
    // Sorts by min, then max, so a case passes whatever order damage returns its rectangles in.
    std::ranges::sort(rects, {}, [](const PixelRect& r) { return std::tuple(r.min.x, r.min.y, r.max.x, r.max.y); });
    return rects;
}

TEST(Damage, ChangedItemsDamageTheirOldAndNewPixelsOnly) {
    const auto group = std::make_shared<const BindGroup>();
    const auto other_group = std::make_shared<const BindGroup>();
    const Quad a = square(-300.0f, 0.0f, 50.0f);
    const Quad b = square(100.0f, 100.0f, 20.0f);
    Quad b_tinted = b;
    b_tinted.color = Color{1.0f, 0.0f, 0.0f, 0.5f};
    // A text on the screen: one glyph from (10, 10) to (30, 40) of a block placed at (100, 50).
    auto run = std::make_shared<GlyphRun>();
    run->layout.glyphs.push_back({.min = {10.0f, 10.0f}, .max = {30.0f, 40.0f}});
    run->colors = {white};
    // The glyph spans x 110..130 and y 60..90 on the screen, counted down from the top. GL counts
    // y up, so that becomes 630..660 of 720, and the two-pixel margin gives the expected (108,
    // 628) to (132, 662).
    const TextDraw label{run, glm::translate(glm::mat4(1.0f), glm::vec3(100.0f, 50.0f, 0.0f)), glm::vec3(0.0f), true};
    DrawList labelled = list_of({a, b});
    labelled.screen.push_back(label);
    struct Case {
        const char* change;
        DrawList before;
        DrawList now;
        std::vector<PixelRect> damaged;
    };
    const Case cases[] = {
        {"nothing", list_of({a, b}), list_of({a, b}), {}},
        {"a picture moved a little: one rectangle over both places",
         list_of({a, b}),
         list_of({a, square(103.0f, 100.0f, 20.0f)}),
         {both(pixels_of(100.0f, 100.0f, 20.0f), pixels_of(103.0f, 100.0f, 20.0f))}},
        {"a picture tinted", list_of({a, b}), list_of({a, b_tinted}), {pixels_of(100.0f, 100.0f, 20.0f)}},
        {"a picture taken away", list_of({a, b}), list_of({a}), {pixels_of(100.0f, 100.0f, 20.0f)}},
        {"one of two like pictures taken away",
         list_of({a, b, b}),
         list_of({a, b}),
         {pixels_of(100.0f, 100.0f, 20.0f)}},
        {"a picture put in front: it moves in the order",
         list_of({b, a}),
         list_of({a, square(100.0f, 100.0f, 20.0f, 5.0f)}),
         {pixels_of(100.0f, 100.0f, 20.0f)}},
        {"a picture moved far: two rectangles",
         list_of({a, b}),
         list_of({square(300.0f, 0.0f, 50.0f), b}),
         {pixels_of(-300.0f, 0.0f, 50.0f), pixels_of(300.0f, 0.0f, 50.0f)}},
        {"a picture moved off the window",
         list_of({a, square(2000.0f, 0.0f, 20.0f)}),
         list_of({a, square(2100.0f, 0.0f, 20.0f)}),
         {}},
        {"a picture half off the window: cut at its edge",
         list_of({a}),
         list_of({a, square(-640.0f, 0.0f, 20.0f)}),
         {PixelRect{{0, 348}, {12, 372}}}},
        {"a bounded mesh given a new bind group",
         list_of({a, strip(0.0f, 0.0f, true, group)}),
         list_of({a, strip(0.0f, 0.0f, true, other_group)}),
         {PixelRect{{618, 348}, {662, 372}}}},
        {"a screen text added", list_of({a, b}), labelled, {PixelRect{{108, 628}, {132, 662}}}},
        {"a picture put before two at its depth: it alone lies under them now",
         list_of({a, b, square(0.0f, -200.0f, 30.0f)}),
         list_of({square(0.0f, -200.0f, 30.0f), a, b}),
         {pixels_of(0.0f, -200.0f, 30.0f)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // Each case compares one list against another. The half-off case expects the margin
        // rectangle of x -12..12 cut at the window edge to 0..12.
        const Rects rects = damage(c.before, c.now);
        ASSERT_TRUE(rects.has_value());
        // Bounded mesh case: a bounds of ±20 by ±10 at the centre, plus the margin, gives (618,
        // 348) to (662, 372).
        EXPECT_EQ(sorted(*rects), sorted(c.damaged));
    }
}

TEST(Damage, WhatCannotBeBoundedDamagesEverything) {
    const auto group = std::make_shared<const BindGroup>();
    const auto other_group = std::make_shared<const BindGroup>();
    const Quad a = square(-300.0f, 0.0f, 50.0f);
    const Quad b = square(100.0f, 100.0f, 20.0f);
    const auto changed = [&](auto&& change) {
        DrawList list = list_of({a, b});
        change(list);
        return list;
    };
    struct Case {
        const char* change;
        DrawList before;
        DrawList now;
    };
    const Case cases[] = {
        {"the camera moved", list_of({a, b}), changed([](DrawList& l) {
             // Moving the camera by one unit moves every pixel, so no set of rectangles can hold
             // the change.
             l.view_projection = glm::translate(*l.view_projection, glm::vec3(1.0f, 0.0f, 0.0f));
         })},
        {"the camera gone", list_of({a, b}), changed([](DrawList& l) { l.view_projection.reset(); })},
        {"the clear colour", list_of({a, b}), changed([](DrawList& l) { l.clear_color = black; })},
        {"the window's pixels", list_of({a, b}), changed([](DrawList& l) {
             l.physical_size = {2560, 1440};
         })},
        {"the window's logical size", list_of({a, b}), changed([](DrawList& l) {
             l.logical_size = {640.0f, 360.0f};
         })},
        {"a mesh without bounds put before two at its depth", list_of({a, b, strip(0.0f, 0.0f, false, group)}),
         list_of({strip(0.0f, 0.0f, false, group), a, b})},
        {"a mesh without bounds given a new bind group", list_of({a, strip(0.0f, 0.0f, false, group)}),
         list_of({a, strip(0.0f, 0.0f, false, other_group)})},
        {"a mesh without bounds added", list_of({a}), list_of({a, strip(0.0f, 0.0f, false, group)})},
        {"a picture at infinity", list_of({a}), list_of({a, square(INFINITY, 0.0f, 20.0f)})},
    };
    // Each of these changes must make damage return no value, meaning a full redraw.
    for (const Case& c : cases) EXPECT_FALSE(damage(c.before, c.now).has_value()) << c.change;
}

TEST(Damage, ScatteredChangesAreJoinedIntoAFewRectanglesThatHoldThemAll) {
    std::vector<DrawItem> before;
    std::vector<DrawItem> now;
    std::vector<PixelRect> moved;
    for (int i = 0; i < 12; ++i) {
        const float x = -600.0f + 100.0f * static_cast<float>(i);
        // i % 3 - 1 cycles -1, 0, 1, so the twelve squares sit at y = -250, 0 and 250, spread
        // along x from -600 to 500.
        const float y = (i % 3 - 1) * 250.0f;
        before.emplace_back(square(x, y, 10.0f));
        now.emplace_back(square(x, y + 1.0f, 10.0f));
        moved.push_back(both(pixels_of(x, y, 10.0f), pixels_of(x, y + 1.0f, 10.0f)));
    }
    const Rects rects = damage(list_of(before), list_of(now));
    ASSERT_TRUE(rects.has_value());
    // Twelve separate small changes must be joined into at most four rectangles.
    EXPECT_LE(rects->size(), 4u);
    for (const PixelRect& change : moved) {
        // A rectangle holds a change when taking their union leaves the rectangle unchanged.
        const bool held = std::ranges::any_of(*rects, [&](const PixelRect& r) { return both(r, change) == r; });
        EXPECT_TRUE(held) << change.min.x << "," << change.min.y;
    }
}

}  // namespace
}  // namespace fw::gl
