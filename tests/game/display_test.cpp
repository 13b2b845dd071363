/*
 * Exercises the display system that writes the score text. Section 1 shows progress as welded over
 * total weldable items, or a prompt to continue in a frame where a finish event is taken; section
 * 0 shows the accuracy worked out then. The fixture spawns the score text and builds parts from
 * Weldable, a Transform and a Target or MultiTarget. frame() makes send_finishes emit the
 * asked-for number of FinishEvents in PostUpdate just before display runs.
 */
#include "src/main/display.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/app/app.hpp"
#include "src/interactable/components.hpp"
#include "src/scene_manager/components.hpp"

namespace game {

namespace {

using interactable::MultiTarget;
using interactable::Target;
using interactable::Weldable;
using scene_manager::FinishEvent;
using scene_manager::Pending;
using scene_manager::ScoreUI;

// A scored part: one goal point (`single`) or several, at `at` once placed.
struct Part {
    // True gives a Target made from points[0]; false gives a MultiTarget over all the points.
    bool single;
    glm::vec2 at;
    std::vector<glm::vec2> points;
    float radius;
    bool welded = true;
};

Part single(const glm::vec2 at, const glm::vec2 point, const float radius, const bool welded = true) {
    return {true, at, {point}, radius, welded};
}
Part multi(const glm::vec2 at, std::vector<glm::vec2> points, const float radius) {
    return {false, at, std::move(points), radius};
}

// Resource: the finish events to send in the next frame.
struct Finishes {
    int count = 0;
};

// Stands in for the completion check, which sends its events in the same stage.
void send_finishes(fw::ResMut<Finishes> finishes, fw::EventWriter<FinishEvent> events) {
    // Counts down to zero, so the events go out only in the frame that frame() set the count for.
    for (; finishes->count > 0; --finishes->count) events.send({});
}

// The score text as the start-up spawns it, written by `display` after the frame's update.
class Display : public ::testing::Test {
protected:
    Display() {
        app.add_event<FinishEvent>();
        app.insert_resource(Finishes{});
        // Ordering send_finishes before display lets display read the events in the same frame
        // they are sent.
        app.add_systems(fw::PostUpdate, fw::system(send_finishes).before(display), display);
        score = app.world().spawn(fw::Text{.sections = {{.value = ""}, {.value = "Complete"}}}, ScoreUI{});
    }

    fw::Entity add(const Part& part) {
        const fw::Entity entity =
            app.world().spawn(Weldable{part.welded}, fw::Transform::from_xyz(part.at.x, part.at.y, 0.11f));
        if (part.single) {
            app.world().insert(entity, Target{part.points[0], part.radius});
        } else {
            app.world().insert(entity, MultiTarget{part.points, part.radius});
        }
        return entity;
    }
    fw::Entity add_plain(const bool welded) { return app.world().spawn(Weldable{welded}); }

    // Runs a frame in which `events` finish events are sent.
    void frame(const int events = 0) {
        app.world().resource<Finishes>()->count = events;
        app.update(fw::seconds(1.0 / 60.0));
    }
    const std::string& section(const std::size_t index) {
        return app.world().get<fw::Text>(score)->sections[index].value;
    }

    fw::App app;
    fw::Entity score;
};

TEST_F(Display, WithoutWeldablesTheProgressReadsNoneOfNone) {
    app.world().get<fw::Text>(score)->sections[0].value = "accuracy\n90%\n";
    frame();
    // With nothing to count the progress reads 0/0, and without a finish event section 0 is left
    // as it was.
    EXPECT_EQ(section(1), "0/0 complete");
    EXPECT_EQ(section(0), "accuracy\n90%\n");
}

// Pending entities, and any with both kinds of goal, count nowhere.
TEST_F(Display, TheProgressCountsWeldedItemsOfAllThreeGroups) {
    add_plain(true);
    add_plain(true);
    add_plain(false);
    add(single({0, 0}, {0, 0}, 50));
    add(single({0, 0}, {0, 0}, 50, false));
    add(multi({0, 0}, {{0, 0}}, 50));
    // An unwelded multi-goal part, built by hand because multi() has no welded argument.
    add({false, {0, 0}, {{0, 0}}, 50, false});
    app.world().insert(add_plain(true), Pending{});
    app.world().insert(add(single({0, 0}, {0, 0}, 50)), Pending{});
    app.world().insert(add(single({0, 0}, {0, 0}, 50)), MultiTarget{{{0, 0}}, 50});
    frame();
    // Counted are two plain, one single and one multi welded item (4) out of three plain, two
    // single and two multi items (7); the last three entities are left out.
    EXPECT_EQ(section(1), "4/7 complete");
}

TEST_F(Display, TheWeldedCountWrapsAtEightBits) {
    // The 256 welded items are expected to read as 0, as the welded count wraps at 256, while the
    // total of 257 does not wrap.
    for (int i = 0; i < 256; ++i) add_plain(true);
    add_plain(false);
    frame();
    EXPECT_EQ(section(1), "0/257 complete");
}

TEST_F(Display, AFinishedSceneWithoutGoalPartsEmptiesTheAccuracyLine) {
    app.world().get<fw::Text>(score)->sections[0].value = "accuracy\n90%\n";
    add_plain(true);
    frame(1);
    EXPECT_EQ(section(0), "");
    EXPECT_EQ(section(1), "press space\n to continue");
}

// Each run takes one event; the accuracy line stays until the next completion.
TEST_F(Display, OneEventIsTakenPerRunAndTheAccuracyLineStays) {
    add(single({0, 0}, {0, 0}, 50));
    add_plain(false);
    // Both events go out in this frame; display takes one, and the other is still read in the next
    // frame.
    frame(2);
    EXPECT_EQ(section(0), "accuracy\n100%\n");
    EXPECT_EQ(section(1), "press space\n to continue");
    frame();
    EXPECT_EQ(section(1), "press space\n to continue");
    frame();
    EXPECT_EQ(section(0), "accuracy\n100%\n");
    EXPECT_EQ(section(1), "1/2 complete");
}

TEST_F(Display, TheAccuracyIsTheCeilingOfTheMeanScoreOfWeldedGoalParts) {
    struct Case {
        const char* name;
        std::vector<Part> parts;
        const char* accuracy;
    };
    // Each expected percentage is the ceiling of the mean score. For "1, 1 and 0.5" the mean is
    // 2.5 / 3 ≈ 0.833, shown as 84%. In "single and multi sums added" the single part on its point
    // scores 1, so 75% leaves 0.5 for the multi part lying 50 from its point with radius 100.
    const Case cases[] = {
        {"within 2 of the point", {single({2, 0}, {0, 0}, 50)}, "accuracy\n100%\n"},
        {"27 away", {single({0, 27}, {0, 0}, 50)}, "accuracy\n50%\n"},
        {"52 away", {single({52, 0}, {0, 0}, 50)}, "accuracy\n0%\n"},
        {"1, 1 and 0.5",
         {single({0, 0}, {0, 0}, 50), single({101, 101}, {100, 100}, 50), single({-27, 0}, {0, 0}, 50)},
         "accuracy\n84%\n"},
        {"a loose part counts for nothing",
         {single({0, 0}, {0, 0}, 50), single({300, 0}, {0, 0}, 50, false)},
         "accuracy\n100%\n"},
        {"single and multi sums added", {single({0, 0}, {0, 0}, 50), multi({0, 50}, {{0, 0}}, 100)}, "accuracy\n75%\n"},
        // 60 from its point: scores 0 but claims it, so the next part falls back to (0, 0).
        {"a point claimed from 60",
         {multi({160, 0}, {{0, 0}, {100, 0}}, 50), multi({100, 0}, {{0, 0}, {100, 0}}, 50)},
         "accuracy\n0%\n"},
        {"nothing claimed from 100",
         {multi({200, 0}, {{0, 0}, {100, 0}}, 50), multi({100, 0}, {{0, 0}, {100, 0}}, 50)},
         "accuracy\n50%\n"},
        {"the second part falls back to the first point",
         {multi({100, 0}, {{0, 0}, {100, 0}}, 100), multi({101, 0}, {{0, 0}, {100, 0}}, 100)},
         "accuracy\n50%\n"},
        {"the first point is taken twice",
         {multi({0, 0}, {{0, 0}, {100, 0}}, 100), multi({1, 0}, {{0, 0}, {100, 0}}, 100)},
         "accuracy\n100%\n"},
        {"a later point within the tolerance wins", {multi({1, 0}, {{0, 0}, {3, 0}}, 50)}, "accuracy\n96%\n"},
        {"claims are shared by all point lists",
         {multi({50, 0}, {{0, 0}, {50, 0}}, 100), multi({50, 0}, {{200, 0}, {50, 0}}, 100)},
         "accuracy\n50%\n"},
    };
    // Each case's parts are despawned before the next case, so only that case's parts are scored;
    // the score entity stays, and each case's finish event rewrites its accuracy line.
    for (const Case& c : cases) {
        std::vector<fw::Entity> spawned;
        for (const Part& part : c.parts) spawned.push_back(add(part));
        frame(1);
        EXPECT_EQ(section(0), c.accuracy) << c.name;
        for (const fw::Entity entity : spawned) app.world().despawn(entity);
    }
}

TEST_F(Display, AWeldedMultiGoalPartWithoutPointsStopsTheProgram) {
    add(multi({0, 0}, {}, 50));
    // EXPECT_DEATH runs the frame in a child process and matches this message against its error
    // output.
    EXPECT_DEATH(frame(1), "a welded multi-goal part has no goal points");
}

}  // namespace

}  // namespace game
