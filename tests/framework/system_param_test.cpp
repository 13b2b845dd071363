/*
 * Checks the Local and resource parameters of systems run by an App. Local keeps a value per
 * system across frames, writes through ResMut are seen by later systems and later frames, and a
 * system whose resource or event store is absent stops the update with a message naming both the
 * system and the type.
 */
#include "framework/ecs/system_param.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "framework/app/app.hpp"

// A named namespace, not an anonymous one: a missing resource is reported with the name of
// the system, which comes from the symbol table.
namespace fw::system_param_test {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

struct Counts {
    std::vector<int> ticks;
    std::vector<int> tocks;
};

// runs starts at zero for each system and keeps its value between frames, so tick logs 1, 2, 3 and
// tock, with its own counter, 10, 20, 30.
void tick(Local<int> runs, ResMut<Counts> counts) { counts->ticks.push_back(++*runs); }
void tock(Local<int> runs, ResMut<Counts> counts) { counts->tocks.push_back(*runs += 10); }

TEST(Local, PersistsAcrossFramesAndIsEachSystemsOwn) {
    App app;
    app.insert_resource(Counts{});
    app.add_systems(Update, tick, tock);
    for (int i = 0; i < 3; ++i) app.update(seconds(0.016));

    const Counts& counts = *app.world().resource<Counts>();
    EXPECT_THAT(counts.ticks, ElementsAre(1, 2, 3));
    EXPECT_THAT(counts.tocks, ElementsAre(10, 20, 30));
}

struct Score {
    int value = 0;
};

void add_point(ResMut<Score> score) { ++score->value; }
// Runs in PostUpdate, after add_point in Update of the same frame, so it sees each increment: 10
// becomes 11, then 12.
void note_score(Res<Score> score, ResMut<Counts> counts) { counts->ticks.push_back(score->value); }

TEST(Resources, WritesThroughResMutPersist) {
    App app;
    app.insert_resource(Score{10}).insert_resource(Counts{});
    app.add_systems(Update, add_point);
    app.add_systems(PostUpdate, note_score);
    app.update(seconds(0.016));
    app.update(seconds(0.016));

    EXPECT_THAT(app.world().resource<Counts>()->ticks, ElementsAre(11, 12));
    EXPECT_EQ(app.world().resource<Score>()->value, 12);
}

struct Scoreboard {
    int best = 0;
};
struct Alarm {};

void draw_hud(Res<Scoreboard> board, ResMut<Counts> counts) { counts->ticks.push_back(board->best); }
void keep_best(ResMut<Scoreboard> board) { board->best = 1; }
void hear_alarms(EventReader<Alarm> alarms) { alarms.clear(); }

TEST(ResourcesDeathTest, AMissingOneStopsNamingItAndTheSystem) {
    App hud;
    hud.insert_resource(Counts{});
    // Only Counts was inserted, so draw_hud's Res<Scoreboard> has nothing to read.
    hud.add_systems(Update, draw_hud);
    EXPECT_DEATH(hud.update(seconds(0.016)),
                 AllOf(HasSubstr("fw::system_param_test::draw_hud"), HasSubstr("system_param_test::Scoreboard")));

    App keeper;
    // The same holds for ResMut: this App has no resources at all.
    keeper.add_systems(PostUpdate, keep_best);
    EXPECT_DEATH(keeper.update(seconds(0.016)),
                 AllOf(HasSubstr("fw::system_param_test::keep_best"), HasSubstr("system_param_test::Scoreboard")));

    // An event type nobody registered has no store to read.
    App listener;
    listener.add_systems(Update, hear_alarms);
    EXPECT_DEATH(listener.update(seconds(0.016)),
                 AllOf(HasSubstr("fw::system_param_test::hear_alarms"), HasSubstr("system_param_test::Alarm")));
}

}  // namespace fw::system_param_test
