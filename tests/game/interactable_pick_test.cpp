/*
 * Checks how the cursor finds, takes, drags and drops interactable items, one simulated frame at a
 * time. The cases cover the strict box test, which item wins by depth, and which items are left
 * out. They also cover the scale and cursor icon while hovering or holding, the pickup and drop
 * sounds, and how an opened menu drops the selection. Further cases cover how a welded part hands
 * the drag to its board, and the turn of items that rotate with their motion. `game.sounds()` is
 * read as the sound events sent since its previous call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "framework/window/cursor_icon.hpp"
#include "src/interactable/components.hpp"
#include "src/interactable/dragable.hpp"
#include "tests/game/interactable_app.hpp"

namespace interactable::test {

namespace {

using fw::CursorIcon;
using fw::MouseButtonKind;

constexpr float nan = std::numeric_limits<float>::quiet_NaN();

// Each test gets a fresh app, so no selection carries over between tests.
class Picking : public ::testing::Test {
protected:
    InteractableApp game;
};

// Both axes compare strictly, so a point on an edge is out. A zero half size leaves no inside, and
// NaN in the point, centre or size always gives false.
TEST(PointInRect, OnlyPointsStrictlyInsideTheBoxAreIn) {
    struct Case {
        glm::vec2 point;
        glm::vec2 centre;
        glm::vec2 half_size;
        bool inside;
    };
    const Case cases[] = {
        {{100, 50}, {100, 50}, {20, 10}, true},
        {{119.99f, 59.99f}, {100, 50}, {20, 10}, true},
        {{80.01f, 40.01f}, {100, 50}, {20, 10}, true},
        {{120, 50}, {100, 50}, {20, 10}, false},
        {{80, 50}, {100, 50}, {20, 10}, false},
        {{100, 60}, {100, 50}, {20, 10}, false},
        {{100, 40}, {100, 50}, {20, 10}, false},
        {{0, 0}, {0, 0}, {0, 10}, false},
        {{0, 0}, {0, 0}, {10, 0}, false},
        {{nan, 0}, {0, 0}, {10, 10}, false},
        {{0, 0}, {0, nan}, {10, 10}, false},
        {{0, 0}, {0, 0}, {nan, 10}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dragable::point_in_rect(c.point, c.centre, c.half_size), c.inside)
            << c.point.x << ", " << c.point.y << " in " << c.centre.x << ", " << c.centre.y << " +- " << c.half_size.x
            << ", " << c.half_size.y;
    }
}

TEST_F(Picking, AtStartNothingIsSelected) {
    game.frame();
    EXPECT_EQ(game.selected().entity, std::nullopt);
    EXPECT_FALSE(game.selected().holding);
}

// The box spans x in (80, 120) and y in (40, 60). The cases probe just inside and exactly on each
// edge.
TEST_F(Picking, TheCursorPicksAnItemOnlyStrictlyInsideItsBox) {
    const fw::Entity item = game.spawn_at({100, 50, 1}, Dragable{{20, 10}});
    // One whose picture has not loaded yet, and one with a broken box: never hit.
    game.spawn_at({-200, 0, 1}, Dragable{{0, 0}});
    game.spawn_at({200, -100, 1}, Dragable{{nan, 10}});
    struct Case {
        glm::vec2 cursor;
        std::optional<fw::Entity> picked;
    };
    const Case cases[] = {
        {{100, 50}, item},      {{119.5f, 59.5f}, item},  {{120, 50}, std::nullopt}, {{100, 60}, std::nullopt},
        {{80.5f, 40.5f}, item}, {{80, 50}, std::nullopt}, {{-200, 0}, std::nullopt}, {{200, -100}, std::nullopt},
    };
    for (const Case& c : cases) {
        // Each frame moves the cursor and re-picks, so every case stands on its own cursor.
        game.frame_at(c.cursor);
        EXPECT_EQ(game.selected().entity, c.picked) << "cursor at " << c.cursor.x << ", " << c.cursor.y;
    }
}

// Items spawned in this order, all under the cursor, with these world depths.
TEST(PickingDepth, TheLargestDepthWinsAndTiesAndNaNGoToTheLaterItem) {
    struct Case {
        std::string name;
        std::vector<float> depths;
        std::size_t picked;
    };
    const Case cases[] = {
        {"front first", {3, 1, 2}, 0}, {"front last", {1, 2, 3}, 2}, {"tie", {2, 2, 1}, 1},
        {"NaN after", {5, nan}, 1},    {"NaN before", {nan, 1}, 1},
    };
    for (const Case& c : cases) {
        InteractableApp game;
        std::vector<fw::Entity> items;
        for (const float z : c.depths) items.push_back(game.spawn_at({0, 0, z}, Dragable{{10, 10}}));
        game.frame_at({0, 0});
        EXPECT_EQ(game.selected().entity, items[c.picked]) << c.name;
    }
}

TEST_F(Picking, SnappedAndPendingItemsAreNotPickedButWhatLiesBelowThemIs) {
    const fw::Entity below = game.spawn_at({0, 0, 1}, Dragable{{50, 50}});
    // Weldable true together with Connect is skipped even though it is nearer. So is the Pending
    // item at depth 6.
    game.spawn_at({0, 0, 5}, Dragable{{50, 50}}, Weldable{true}, Connect{{0, 0}, 10});
    game.spawn_at({0, 0, 6}, Dragable{{50, 50}}, scene_manager::Pending{});
    game.frame_at({0, 0});
    EXPECT_EQ(game.selected().entity, below);

    // A part welded onto a board, and a line not yet snapped, can be picked.
    const fw::Entity welded_part = game.spawn_at({0, 0, 7}, Dragable{{50, 50}}, Weldable{true});
    game.frame_at({0, 0});
    EXPECT_EQ(game.selected().entity, welded_part);
    const fw::Entity loose_line =
        game.spawn_at({0, 0, 8}, Dragable{{50, 50}}, Weldable{false}, Connect{{500, 500}, 10});
    game.frame_at({0, 0});
    EXPECT_EQ(game.selected().entity, loose_line);
}

TEST_F(Picking, HoveringShowsThePointingHandAndSetsTheScaleBackToOne) {
    const fw::Entity item = game.spawn_at({0, 0, 1}, Dragable{{20, 20}});
    // The scale is left alone while the item is not hovered, then reset to 1 as soon as it is.
    game.transform(item).scale = glm::vec3(1.05f);
    game.frame_at({300, 0});
    EXPECT_EQ(game.transform(item).scale, glm::vec3(1.05f));
    game.frame_at({5, 5});
    EXPECT_EQ(game.transform(item).scale, glm::vec3(1.0f));
    // The icon lags the selection by one frame: the frame that changes the selection still shows
    // the arrow.
    EXPECT_EQ(game.mouse().icon, CursorIcon::Default) << "the selection has just changed";
    game.frame_at({5, 6});
    EXPECT_EQ(game.mouse().icon, CursorIcon::Pointer);
    // Leaving the item: the selection empties and the arrow comes back.
    game.frame_at({300, 0});
    EXPECT_EQ(game.selected().entity, std::nullopt);
    EXPECT_EQ(game.mouse().icon, CursorIcon::Default);
}

TEST_F(Picking, MovingFromOneItemStraightOntoAnotherShowsTheArrowForOneFrame) {
    game.spawn_at({0, 0, 1}, Dragable{{20, 20}});
    const fw::Entity right = game.spawn_at({40, 0, 1}, Dragable{{20, 20}});
    // The second frame is needed for the pointing hand to appear.
    game.frame_at({0, 0});
    game.frame_at({0, 0});
    ASSERT_EQ(game.mouse().icon, CursorIcon::Pointer);
    game.frame_at({45, 0});
    EXPECT_EQ(game.selected().entity, right);
    EXPECT_EQ(game.mouse().icon, CursorIcon::Default);
    game.frame_at({45, 0});
    EXPECT_EQ(game.mouse().icon, CursorIcon::Pointer);
}

TEST_F(Picking, HeldItemFollowsTheCursorAtTheHeldScaleUntilLetGo) {
    const fw::Entity item = game.spawn_at({0, 0, 2}, Dragable{{20, 20}});
    game.frame_at({5, 5});
    game.press(MouseButtonKind::Left);
    game.frame_at({5, 5});
    EXPECT_TRUE(game.selected().holding);
    EXPECT_EQ(game.sounds(), std::vector{SoundEvent::PickupSound});

    game.frame_at({35, -15});
    // The grab offset is kept. Taken at (5, 5) with the item at (0, 0), a cursor at (35, −15) puts
    // the item at (30, −20), and the depth stays 2.
    EXPECT_EQ(game.transform(item).translation, glm::vec3(30, -20, 2));
    EXPECT_EQ(game.transform(item).scale, glm::vec3(1.05f));
    EXPECT_EQ(game.mouse().icon, CursorIcon::Grabbing);
    // Held, the item stays selected even with the cursor off it, and still follows.
    game.frame_at({135, -15});
    EXPECT_EQ(game.selected().entity, item);
    EXPECT_EQ(game.transform(item).translation, glm::vec3(130, -20, 2));
    // A still cursor moves nothing and changes nothing.
    game.frame_at({135, -15});
    EXPECT_EQ(game.transform(item).translation, glm::vec3(130, -20, 2));
    EXPECT_EQ(game.transform(item).scale, glm::vec3(1.05f));
    EXPECT_EQ(game.mouse().icon, CursorIcon::Grabbing);
    // Without RotateMoveDir, the held item keeps the identity rotation.
    EXPECT_EQ(game.transform(item).rotation, glm::quat(1, 0, 0, 0));

    game.release(MouseButtonKind::Left);
    game.frame_at({135, -15});
    EXPECT_FALSE(game.selected().holding);
    // Letting go keeps the item selected and restores scale 1.
    EXPECT_EQ(game.selected().entity, item);
    EXPECT_EQ(game.transform(item).scale, glm::vec3(1.0f));
    EXPECT_EQ(game.sounds(), std::vector{SoundEvent::DropSound});
}

TEST_F(Picking, PressAndReleaseInOneFrameOnlyTakesTheItem) {
    const fw::Entity item = game.spawn_at({0, 0, 1}, Dragable{{20, 20}});
    game.frame_at({0, 0});
    game.press(MouseButtonKind::Left);
    game.release(MouseButtonKind::Left);
    game.frame_at({0, 0});
    // The release in the same frame as the press is not seen, so the item stays held until a later
    // release.
    EXPECT_TRUE(game.selected().holding);
    EXPECT_EQ(game.sounds(), std::vector{SoundEvent::PickupSound});
    game.frame_at({10, 0});
    EXPECT_EQ(game.transform(item).translation, glm::vec3(10, 0, 1));
    game.release(MouseButtonKind::Left);
    game.frame_at({10, 0});
    EXPECT_FALSE(game.selected().holding);
    EXPECT_EQ(game.sounds(), std::vector{SoundEvent::DropSound});
}

TEST_F(Picking, AMenuOpeningWhileHoldingDropsTheSelectionSilently) {
    const fw::Entity item = game.spawn_at({0, 0, 1}, Dragable{{20, 20}});
    game.frame_at({0, 0});
    game.press(MouseButtonKind::Left);
    game.frame_at({0, 0});
    game.frame_at({10, 0});
    // Clears the pickup sound, so the check below sees only what follows the menu.
    game.sounds();
    game.app.world().resource<menu::MenuManager>()->current = menu::MenuKind::Pause;
    game.frame_at({10, 0});
    EXPECT_EQ(game.selected().entity, std::nullopt);
    EXPECT_FALSE(game.selected().holding);
    // Moving under the open menu moves nothing.
    game.frame_at({40, 0});
    EXPECT_EQ(game.transform(item).translation, glm::vec3(10, 0, 1));
    // The dropped item keeps its held scale and its last place until it is hovered again.
    EXPECT_EQ(game.transform(item).scale, glm::vec3(1.05f));
    game.release(MouseButtonKind::Left);
    game.frame_at({40, 0});
    // Neither the menu drop nor the release under the menu makes a sound.
    EXPECT_EQ(game.sounds(), std::vector<SoundEvent>{});
    // Closed again, the item is hovered and back to scale 1.
    game.app.world().resource<menu::MenuManager>()->current.reset();
    game.frame_at({10, 0});
    EXPECT_EQ(game.selected().entity, item);
    EXPECT_EQ(game.transform(item).scale, glm::vec3(1.0f));
}

TEST_F(Picking, TakingAPartWeldedOnABoardDragsTheBoard) {
    const fw::Entity board = game.spawn_at({0, 0, 1}, Dragable{{200, 200}}, Board{});
    const fw::Entity part = game.spawn_at({50, 0, 0.11f}, Dragable{{20, 20}}, Weldable{true});
    // The part is a child of the board, so its translation is relative to the board.
    game.app.world().set_parent(part, board);
    game.frame_at({50, 0});
    EXPECT_EQ(game.selected().entity, board) << "hovering a welded part selects its board";
    game.press(MouseButtonKind::Left);
    game.frame_at({50, 0});
    EXPECT_EQ(game.sounds(), std::vector{SoundEvent::PickupSound});
    EXPECT_EQ(game.selected().entity, board);
    EXPECT_TRUE(game.selected().holding);

    game.frame_at({70, 10});
    // The cursor moves by (20, 10), and the board moves by the same amount from (0, 0).
    EXPECT_EQ(game.transform(board).translation, glm::vec3(20, 10, 1));
    EXPECT_EQ(game.transform(board).scale, glm::vec3(1.05f));
    // The part's local place is untouched; it moves only as the board's child.
    EXPECT_EQ(game.transform(part).translation, glm::vec3(50, 0, 0.11f));
    game.release(MouseButtonKind::Left);
    game.frame_at({70, 10});
    EXPECT_EQ(game.transform(board).scale, glm::vec3(1.0f));
    EXPECT_EQ(game.sounds(), std::vector{SoundEvent::DropSound});
}

TEST_F(Picking, AHeldItemThatVanishesBlocksPickingUntilAMenuHasBeenOpened) {
    const fw::Entity held = game.spawn_at({0, 0, 1}, Dragable{{20, 20}});
    const fw::Entity other = game.spawn_at({100, 0, 1}, Dragable{{20, 20}});
    game.frame_at({0, 0});
    game.press(MouseButtonKind::Left);
    game.frame_at({0, 0});
    game.app.world().despawn(held);
    game.release(MouseButtonKind::Left);
    game.frame_at({100, 0});
    // The despawned entity stays selected and held, even after the release.
    EXPECT_EQ(game.selected().entity, held);
    EXPECT_TRUE(game.selected().holding);
    game.sounds();
    game.press(MouseButtonKind::Left);
    game.frame_at({100, 0});
    // The press on the other item neither takes nor moves it.
    EXPECT_EQ(game.transform(other).translation, glm::vec3(100, 0, 1));
    EXPECT_EQ(game.sounds(), std::vector<SoundEvent>{});

    // Opening and then closing a menu clears the stale hold, so the next frame picks the other
    // item.
    game.app.world().resource<menu::MenuManager>()->current = menu::MenuKind::Pause;
    game.frame_at({100, 0});
    game.app.world().resource<menu::MenuManager>()->current.reset();
    game.frame_at({100, 0});
    EXPECT_EQ(game.selected().entity, other);
}

// The held item turns toward the way opposite to its motion, by the motion's length times
// twice the frame time, along the shorter arc as single precision sees it: moving right, the
// half turn of pi as a float lies just past pi, so the item turns clockwise.
TEST(DraggingRotation, ItemsThatTurnWithTheirMotionTurnByTheNormalisedInterpolation) {
    struct Case {
        std::string name;
        glm::vec2 motion;
        float z;
        float w;
    };
    const Case cases[] = {
        {"right, slowly", {6, 0}, -0.24253562f, 0.97014250f},
        {"right, fast: past the target", {60, 0}, -0.89442719f, -0.44721360f},
        {"down", {0, -6}, 0.14855429f, 0.98890425f},
        {"still", {0, 0}, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InteractableApp game;
        // The box is large and the grab is at the item's centre, so the item lands exactly on each
        // motion.
        const fw::Entity item = game.spawn_at({0, 0, 1}, Dragable{{100, 100}}, RotateMoveDir{});
        game.frame_at({0, 0});
        game.press(MouseButtonKind::Left);
        game.frame_at({0, 0});
        game.frame_at(c.motion);
        const glm::quat turned = game.transform(item).rotation;
        // A turn in the plane keeps x and y exactly zero; only z and w carry the angle.
        EXPECT_EQ(turned.x, 0.0f);
        EXPECT_EQ(turned.y, 0.0f);
        EXPECT_NEAR(turned.z, c.z, 1e-6);
        EXPECT_NEAR(turned.w, c.w, 1e-6);
        EXPECT_EQ(game.transform(item).translation, glm::vec3(c.motion, 1));
    }
}

}  // namespace

}  // namespace interactable::test
