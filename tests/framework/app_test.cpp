/*
 * Checks the App: plugins build in the order given, even across calls to add_plugins; systems a
 * plugin registers run on each update; an AppExit sent in a frame ends run() only once that
 * frame's Last systems have run; and Time ignores the first update's duration. Each test builds
 * its own App and reads its results back as resources from world().
 */
#include "framework/app/app.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "framework/app/plugin.hpp"
#include "framework/core/time.hpp"
#include "framework/ecs/fail.hpp"

namespace fw::app_test {

using std::chrono::milliseconds;
using ::testing::ElementsAre;

struct Built {
    std::vector<std::string> names;
};
struct Score {
    int value = 0;
};

// Adds one per update, so two updates leave Score at 2.
void add_point(ResMut<Score> score) { ++score->value; }

// Leaves its name behind, so the order of builds shows.
class Named : public Plugin {
public:
    explicit Named(std::string name) : name_(std::move(name)) {}
    // Runs inside add_plugins, with no update needed, so Built must be inserted before the plugins
    // are added.
    void build(App& app) override { app.world().resource<Built>()->names.push_back(name_); }

private:
    std::string name_;
};

class Scoring : public Plugin {
public:
    void build(App& app) override {
        // The plugin inserts Score itself, so the test only has to read it back.
        app.insert_resource(Score{});
        app.add_systems(Update, add_point);
    }
};

TEST(App, BuildsPluginsInOrder) {
    App app;
    app.insert_resource(Built{});
    app.add_plugins(Named("first"), Named("second"));
    app.add_plugins(Named("third"));

    EXPECT_THAT(app.world().resource<Built>()->names, ElementsAre("first", "second", "third"));
}

TEST(App, RunsWhatAPluginRegistered) {
    App app;
    app.add_plugins(Scoring{});
    app.update(seconds(0.016));
    app.update(seconds(0.016));

    ASSERT_NE(app.world().resource<Score>(), nullptr);
    EXPECT_EQ(app.world().resource<Score>()->value, 2);
}

struct Frames {
    int finished = 0;
};

// The Local counter lives across this system's calls, so the third frame sends AppExit.
void exit_in_third_frame(Local<int> frame, EventWriter<AppExit> exit) {
    ++*frame;
    if (*frame == 3) exit.send(AppExit{});
    // Rather a failure than a run that never ends.
    if (*frame > 100) fail("AppExit did not end the run");
}

void finish_frame(ResMut<Frames> frames) { ++frames->finished; }

TEST(App, AppExitEndsTheRunAfterItsFrame) {
    App app;
    app.insert_resource(Frames{});
    app.add_systems(Update, exit_in_third_frame);
    app.add_systems(Last, finish_frame);
    app.run();

    // Three and not two: Last still runs in the frame that sent AppExit, and no fourth frame
    // starts.
    EXPECT_EQ(app.world().resource<Frames>()->finished, 3);
}

struct Clock {
    std::vector<Duration> deltas;
    std::vector<Duration> elapsed;
};

void read_clock(Res<Time> time, ResMut<Clock> clock) {
    clock->deltas.push_back(time->delta);
    clock->elapsed.push_back(time->elapsed);
}

TEST(App, TimeIsZeroInTheFirstFrameThenTheGivenDuration) {
    App app;
    app.insert_resource(Clock{});
    app.add_systems(First, read_clock);
    // The first update's 500 ms is not counted: delta reads zero, and elapsed goes 0, 16, then 16
    // + 250 = 266.
    app.update(milliseconds(500));
    app.update(milliseconds(16));
    app.update(milliseconds(250));

    const Clock& clock = *app.world().resource<Clock>();
    EXPECT_THAT(clock.deltas, ElementsAre(Duration::zero(), milliseconds(16), milliseconds(250)));
    EXPECT_THAT(clock.elapsed, ElementsAre(Duration::zero(), milliseconds(16), milliseconds(266)));
    // 250 ms is 0.25 seconds.
    EXPECT_FLOAT_EQ(app.world().resource<Time>()->delta_seconds(), 0.25f);
}

}  // namespace fw::app_test
