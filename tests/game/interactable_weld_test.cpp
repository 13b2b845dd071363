/*
 * Tests welding and freeing parts on a board, snapping items onto their connect points, and the
 * finish event, all through simulated mouse, key and cursor input on a headless game. Puzzle
 * builds a fresh app with one board, and tests spawn parts on it as they need. Each step gives
 * input first and then runs a frame at a cursor position. The checks then read components,
 * transforms, the current selection and the drained sound queue.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/ecs/hierarchy.hpp"
#include "src/interactable/components.hpp"
#include "src/interactable/dragable.hpp"
#include "src/scene_manager/components.hpp"
#include "tests/game/interactable_app.hpp"

namespace interactable::test {

namespace {

using fw::KeyCode;
using fw::MouseButtonKind;

// A puzzle: one board at (0, 0, 1), 400 x 300, and the parts that the tests spawn on it.
struct Puzzle {
    // The board's half size of 200 x 150 spans x from -200 to 200 and y from -150 to 150. Its z of
    // 1 is the depth that welded parts' depths are measured from.
    Puzzle() : board(game.spawn_at({0, 0, 1}, Dragable{{200, 150}}, Board{})) {}

    // A half size of 10 gives each part a 20 x 20 box, so the cursor picks it anywhere within 10
    // of its centre on each axis.
    fw::Entity spawn_part(const glm::vec3 at) { return game.spawn_at(at, Dragable{{10, 10}}, Weldable{}); }
    // Dereferences without a check, so `item` must carry a Weldable component.
    bool welded(const fw::Entity item) { return game.app.world().get<Weldable>(item)->welded; }
    // Returns nullopt when the item has no Parent component, that is, when it is loose.
    std::optional<fw::Entity> parent(const fw::Entity item) {
        const fw::Parent* link = game.app.world().get<fw::Parent>(item);
        return link ? std::optional(link->entity) : std::nullopt;
    }
    // One frame with the cursor over `at` and the weld button pressed and let go.
    void weld_at(const glm::vec2 at) {
        // Both presses land before the single frame runs. The Finished test shows that a press
        // alone, without a release, is already enough to weld.
        game.press(MouseButtonKind::Right);
        game.release(MouseButtonKind::Right);
        game.frame_at(at);
    }

    InteractableApp game;
    fw::Entity board;
};

// Each test gets its own Puzzle, so no entities or sounds carry over from one test to the next.
class Welding : public ::testing::Test, protected Puzzle {};

TEST_F(Welding, WeldingAHeldPartMakesItTheBoardsChildAHundredthAsDeepAndDropsIt) {
    // The part starts at z 12, which is 11 in front of the board.
    const fw::Entity part = spawn_part({60, -40, 12});
    game.frame_at({60, -40});
    // Hovering in the frame before the press lets the press pick the part. The next two frames
    // lift it and drag it to (70, -30).
    game.press(MouseButtonKind::Left);
    game.frame_at({60, -40});
    game.frame_at({70, -30});
    // Drains the pick-up sounds, so the later check sees only what the weld plays.
    game.sounds();
    ASSERT_TRUE(game.selected().holding);

    weld_at({70, -30});
    EXPECT_TRUE(welded(part));
    EXPECT_EQ(parent(part), board);
    const glm::vec3 local = game.transform(part).translation;
    EXPECT_EQ(glm::vec2(local), glm::vec2(70, -30));
    // The local depth is the distance in front of the board shrunk a hundredfold: (12 - 1) / 100 =
    // 0.11. The world depth is therefore 1 + 0.11 = 1.11.
    EXPECT_FLOAT_EQ(local.z, 0.11f);
    EXPECT_EQ(game.selected().entity, std::nullopt);
    EXPECT_FALSE(game.selected().holding);
    EXPECT_EQ(game.sounds(), std::vector{SoundEvent::WeldSound});
    // It sits where it was on screen, just in front of the board.
    const glm::vec3 world = game.app.world().get<fw::GlobalTransform>(part)->translation();
    EXPECT_EQ(glm::vec2(world), glm::vec2(70, -30));
    EXPECT_FLOAT_EQ(world.z, 1.11f);

    // Welding it again does nothing.
    weld_at({70, -30});
    EXPECT_EQ(game.sounds(), std::vector<SoundEvent>{});
    EXPECT_FLOAT_EQ(game.transform(part).translation.z, 0.11f);
}

TEST_F(Welding, UnweldingFreesTheHoveredPartBackToItsDepthWhereTheBoardNowLies) {
    const fw::Entity part = spawn_part({60, -40, 12});
    // The part is welded while it is only hovered, without ever being picked up.
    weld_at({60, -40});
    game.sounds();
    // Unweld works on the part under the cursor in the frame after the tap.
    game.tap(KeyCode::Z);
    game.frame_at({60, -40});
    EXPECT_FALSE(welded(part));
    EXPECT_EQ(parent(part), std::nullopt);
    EXPECT_NEAR(game.transform(part).translation.x, 60.0f, 1e-4);
    EXPECT_NEAR(game.transform(part).translation.y, -40.0f, 1e-4);
    // The depth is scaled back up: 1 + 0.11 * 100 = 12.
    EXPECT_NEAR(game.transform(part).translation.z, 12.0f, 1e-4);
    EXPECT_EQ(game.sounds(), std::vector{SoundEvent::UnweldSound});
    EXPECT_EQ(game.selected().entity, part) << "the freed part stays selected";

    // Welded again, carried away on the board, and freed there.
    weld_at({60, -40});
    // The move is (100, 50), so the part now shows at (160, 10). The frame at (300, 300) is away
    // from both, so it lets the move take effect without hovering anything.
    game.transform(board).translation += glm::vec3(100, 50, 0);
    game.frame_at({300, 300});
    game.tap(KeyCode::Z);
    game.frame_at({160, 10});
    EXPECT_FALSE(welded(part));
    EXPECT_NEAR(game.transform(part).translation.x, 160.0f, 1e-4);
    EXPECT_NEAR(game.transform(part).translation.y, 10.0f, 1e-4);
    // The part is freed where the board carried it, at its old depth of 12.
    EXPECT_NEAR(game.transform(part).translation.z, 12.0f, 1e-4);
}

TEST(WeldingOthers, WeldAndUnweldIgnoreWhatIsNotAFittingPart) {
    enum class Press { Weld, Unweld };
    struct Case {
        std::string name;
        std::function<void(Puzzle&)> spawn;  // what lies under the cursor at (0, 0), over the board
        Press press;
        glm::vec2 cursor{0, 0};
    };
    const Case cases[] = {
        {"weld with nothing selected", [](Puzzle&) {}, Press::Weld, {500, 300}},
        {"weld with the board selected", [](Puzzle&) {}, Press::Weld},
        {"weld with a dialogue line",
         [](Puzzle& t) {
             // Its connect point is 500 away with a radius of 10, so it never snaps during the
             // case.
             t.game.spawn_at({0, 0, 5}, Dragable{{10, 10}}, Weldable{}, Connect{{500, 0}, 10});
         },
         Press::Weld},
        {"weld with a pending part",
         [](Puzzle& t) {
             t.game.spawn_at({0, 0, 5}, Dragable{{10, 10}}, Weldable{}, scene_manager::Pending{});
         },
         Press::Weld},
        {"weld with an assembly",
         [](Puzzle& t) {
             t.game.spawn_at({0, 0, 5}, Dragable{{10, 10}}, Weldable{}, scene_manager::ConnectTo{});
         },
         Press::Weld},
        {"weld with an item that is not weldable",
         [](Puzzle& t) {
             t.game.spawn_at({0, 0, 5}, Dragable{{10, 10}});
         },
         Press::Weld},
        {"unweld with a loose part",
         [](Puzzle& t) {
             t.spawn_part({0, 0, 5});
         },
         Press::Unweld},
        {"unweld with the board", [](Puzzle&) {}, Press::Unweld},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh Puzzle for each case keeps one case's spawns and sounds out of the next.
        Puzzle t;
        c.spawn(t);
        // This first frame puts the cursor over the spawned item, or over the board when nothing
        // else is there, before the press is given.
        t.game.frame_at(c.cursor);
        if (c.press == Press::Weld) {
            t.weld_at(c.cursor);
        } else {
            t.game.tap(KeyCode::Z);
            t.game.frame_at(c.cursor);
        }
        EXPECT_EQ(t.game.sounds(), std::vector<SoundEvent>{});
        // Any weld would give the board a Children component, so its absence shows that nothing
        // was welded.
        EXPECT_FALSE(t.game.app.world().get<fw::Children>(t.board));
    }
}

TEST(WeldingEdges, APartIsWeldedOnlyWhenItsCentreLiesStrictlyInsideALoadedBoard) {
    struct Case {
        std::string name;
        glm::vec2 board_half_size;
        glm::vec2 part;
        bool welded;
    };
    const Case cases[] = {
        {"inside", {200, 150}, {199, 149}, true},
        {"on the right edge", {200, 150}, {200, 0}, false},
        {"on the left edge", {200, 150}, {-200, 0}, false},
        {"on the top edge", {200, 150}, {0, 150}, false},
        {"beside", {200, 150}, {250, 0}, false},
        {"board not loaded yet", {0, 0}, {0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Puzzle t;
        // The size is set before any frame has run. A size of {0, 0} stands for a board whose size
        // is not known yet.
        t.game.app.world().get<Dragable>(t.board)->half_size = c.board_half_size;
        // The part's box reaches over the edge, so the cursor can pick it there.
        const fw::Entity part = t.spawn_part({c.part, 5});
        // The cursor sits 5 below and left of the centre, still inside the part's half size of 10.
        // For example, the "inside" case puts it at (194, 144).
        t.weld_at(c.part - glm::vec2(5, 5));
        // Only a strict test lets (200, 0) fail, since |200| is equal to the half width 200, not
        // less than it.
        EXPECT_EQ(t.welded(part), c.welded);
        EXPECT_EQ(t.game.sounds().size(), c.welded ? 1u : 0u);
    }
}

TEST_F(Welding, WeldAllWeldsEveryLoosePartOnTheBoardAndKeepsTheSelection) {
    std::vector<fw::Entity> on_board;
    for (const float x : {-100.0f, 0.0f, 100.0f}) on_board.push_back(spawn_part({x, 0, 3}));
    // These two parts lie at x = ±300, beyond the board's half width of 200.
    const std::vector<fw::Entity> beside{spawn_part({-300, 0, 3}), spawn_part({300, 0, 3})};
    game.frame_at({100, 0});
    game.press(MouseButtonKind::Left);
    // This holds the part at x = 100, which is on_board[2].
    game.frame_at({100, 0});
    game.sounds();

    game.tap(KeyCode::W);
    game.frame_at({100, 0});
    for (const fw::Entity part : on_board) {
        EXPECT_TRUE(welded(part));
        EXPECT_EQ(parent(part), board);
        // The depth is (3 - 1) / 100 = 0.02.
        EXPECT_FLOAT_EQ(game.transform(part).translation.z, 0.02f);
    }
    for (const fw::Entity part : beside) {
        EXPECT_FALSE(welded(part));
        EXPECT_EQ(parent(part), std::nullopt);
    }
    // One weld sound plays for each part that was welded, which makes three here.
    EXPECT_EQ(game.sounds(), std::vector(3, SoundEvent::WeldSound));
    // The part held when it was welded stays held, and from the next frame on, once it is
    // the board's child, hands its selection on to the board.
    EXPECT_EQ(game.selected().entity, on_board[2]);
    EXPECT_TRUE(game.selected().holding);
    game.frame_at({100, 0});
    EXPECT_EQ(game.selected().entity, board);
    EXPECT_TRUE(game.selected().holding);

    // No loose part is left on the board, so a second W welds nothing and plays nothing.
    game.tap(KeyCode::W);
    game.frame_at({100, 0});
    EXPECT_EQ(game.sounds(), std::vector<SoundEvent>{});
}

// An item with a point snaps onto it, in front of or behind where it was, once closer than
// the radius.
TEST(Connecting, ItemsSnapOntoTheirPointOnlyCloserThanTheRadius) {
    struct Case {
        glm::vec3 at;
        float radius;
        std::optional<float> snapped_z;
    };
    // (3, 4) lies 5 from the point, so a radius of 5 does not snap while 5.001 does, and (10, 0)
    // with a radius of 10 does not snap. Any comparison with NaN is false, so a NaN position or
    // radius never snaps. The z values show the result: 3.25 becomes 2.75, 5.6 becomes 4.4, 7
    // stays 7 and -0.5 stays -0.5.
    const Case cases[] = {
        {{3, 4, 3.25f}, 5.0f, std::nullopt},  {{10, 0, 1}, 10.0f, std::nullopt}, {{3, 4, 3.25f}, 5.001f, 2.75f},
        {{3, 4, 5.6f}, 6.0f, 4.4f},           {{0, 0, 7}, 1.0f, 7.0f},           {{-1, 1, -0.5f}, 2.0f, -0.5f},
        {{NAN, 0, 1}, 1000.0f, std::nullopt}, {{0, 0, 1}, NAN, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.at.x << ", " << c.at.y << ", " << c.at.z << " radius " << c.radius);
        InteractableApp game;
        const fw::Entity item = game.spawn_at(c.at, Dragable{{10, 10}}, Weldable{}, Connect{{0, 0}, c.radius});
        // The scale is set off 1 here, so the check after the snap can show that snapping puts it
        // back to 1.
        game.transform(item).scale = glm::vec3(1.05f);
        // The cursor is far from the item, so the snap does not depend on any input.
        game.frame_at({500, 300});
        const fw::Transform& after = game.transform(item);
        EXPECT_EQ(game.app.world().get<Weldable>(item)->welded, c.snapped_z.has_value());
        if (!c.snapped_z) {
            EXPECT_EQ(game.sounds(), std::vector<SoundEvent>{});
            continue;
        }
        EXPECT_EQ(glm::vec2(after.translation), glm::vec2(0, 0));
        EXPECT_FLOAT_EQ(after.translation.z, *c.snapped_z);
        EXPECT_EQ(after.scale, glm::vec3(1.0f));
        EXPECT_EQ(game.sounds(), std::vector{SoundEvent::ClickSound});
    }
}

TEST(Connecting, AHeldLineSnapsInTheFrameItComesCloseAndIsLetGo) {
    InteractableApp game;
    // The line snaps to (100, 0) within 20. The other item's point is far from it, so it never
    // snaps.
    const fw::Entity line = game.spawn_at({0, 0, 4.75f}, Dragable{{30, 10}}, Weldable{}, Connect{{100, 0}, 20});
    const fw::Entity other = game.spawn_at({200, 0, 1}, Dragable{{30, 10}}, Weldable{}, Connect{{-300, 0}, 20});
    game.frame_at({0, 0});
    game.press(MouseButtonKind::Left);
    game.frame_at({0, 0});
    // At x = 70 the line is 30 from its point, which is outside the radius.
    game.frame_at({70, 0});
    game.sounds();
    ASSERT_EQ(game.transform(line).translation.x, 70.0f);
    // At (85, 5) the distance is √(15² + 5²) ≈ 15.8, which is under 20. The line snaps in this
    // same frame, goes from z 4.75 to 3.25, and the selection is dropped although the button is
    // still down.
    game.frame_at({85, 5});
    EXPECT_EQ(game.transform(line).translation, glm::vec3(100, 0, 3.25f));
    EXPECT_EQ(game.selected().entity, std::nullopt);
    EXPECT_FALSE(game.selected().holding);
    EXPECT_EQ(game.sounds(), std::vector{SoundEvent::ClickSound});

    // Snapped, it stays: dragging over it and away moves nothing and plays nothing.
    game.release(MouseButtonKind::Left);
    game.frame_at({100, 0});
    game.press(MouseButtonKind::Left);
    game.frame_at({100, 0});
    game.frame_at({150, 0});
    EXPECT_EQ(game.transform(line).translation, glm::vec3(100, 0, 3.25f));
    // The other item spans x from 170 to 230, so the cursor at 100 or 150 never reaches it.
    EXPECT_EQ(game.transform(other).translation, glm::vec3(200, 0, 1));
    EXPECT_EQ(game.sounds(), std::vector<SoundEvent>{});
}

// The finish event comes in every frame in which the active weldable items are all in place.
TEST(Finished, IsSentInEveryFrameInWhichEveryActiveWeldableItemIsWelded) {
    struct Case {
        std::string name;
        std::vector<std::pair<bool, bool>> items;  // (welded, pending)
        bool sent;
    };
    const Case cases[] = {
        {"no weldable item", {}, false},
        {"only pending items", {{false, true}, {true, true}}, false},
        {"one loose", {{true, false}, {false, false}}, false},
        {"all welded", {{true, false}, {true, false}}, true},
        {"all active ones welded, a pending one loose", {{true, false}, {false, true}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InteractableApp game;
        Inbox<scene_manager::FinishEvent> finishes;
        // The items carry only Weldable, and Pending where asked, with no transform. This shows
        // that the event depends on these components alone.
        for (const auto& [welded, pending] : c.items) {
            const fw::Entity item = game.app.world().spawn(Weldable{welded});
            if (pending) game.app.world().insert(item, scene_manager::Pending{});
        }
        // Three frames are run so the test shows the event comes once in every frame, not once in
        // all.
        for (int frame = 0; frame < 3; ++frame) {
            game.frame();
            EXPECT_EQ(finishes.take(game.app).size(), c.sent ? 1u : 0u) << "frame " << frame;
        }
    }
}

TEST(Finished, StopsWhenAPartIsFreedAndComesBackWhenTheLastIsWeldedAgain) {
    InteractableApp game;
    Inbox<scene_manager::FinishEvent> finishes;
    const fw::Entity board = game.spawn_at({0, 0, 1}, Dragable{{200, 150}}, Board{});
    const fw::Entity part = game.spawn_at({20, 0, 3}, Dragable{{10, 10}}, Weldable{});
    game.frame_at({20, 0});
    EXPECT_TRUE(finishes.take(game.app).empty());
    // The part lies on the board and is hovered, so the press welds it in this frame.
    game.press(MouseButtonKind::Right);
    game.frame_at({20, 0});
    EXPECT_EQ(game.app.world().get<fw::Parent>(part)->entity, board);
    EXPECT_EQ(finishes.take(game.app).size(), 1u) << "in the frame of the weld";
    game.frame_at({20, 0});
    EXPECT_EQ(finishes.take(game.app).size(), 1u);
    game.tap(KeyCode::Z);
    game.frame_at({20, 0});
    EXPECT_TRUE(finishes.take(game.app).empty());
}

}  // namespace

}  // namespace interactable::test
