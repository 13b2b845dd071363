/*
 * Checks how a Schedule orders its systems and how an App runs its schedules. Each system pushes a
 * number or a label into a resource, so the resource ends up holding the order they ran in. Before
 * and after constraints must be met, ties fall back to registration order, constraints naming
 * systems outside the schedule are ignored, and a cycle stops the run with the names of the
 * systems in it. Across schedules, Startup runs once and each update runs First through Last.
 */
#include "framework/ecs/schedule.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/app/app.hpp"

// A named namespace, not an anonymous one: schedules name their systems through the
// symbol table, which holds no internal symbols.
namespace fw::schedule_test {

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;

struct Log {
    std::vector<int> entries;
};

// Each N is a distinct function, so the schedule can tell the systems apart and name them with
// their template argument.
template <int N>
void mark(ResMut<Log> log) {
    log->entries.push_back(N);
}

// A fresh World per run, so Log starts empty and holds only this schedule's pushes.
std::vector<int> run_once(Schedule& schedule) {
    World world;
    world.insert_resource(Log{});
    schedule.run(world);
    return world.resource<Log>()->entries;
}

TEST(Schedule, HonoursBeforeAndAfterAndOtherwiseRegistrationOrder) {
    struct Case {
        const char* name;
        void (*add)(Schedule&);
        std::vector<int> order;
    };
    const Case cases[] = {
        {"registration order",
         [](Schedule& s) {
             s.add(system(mark<0>));
             s.add(system(mark<1>));
             s.add(system(mark<2>));
         },
         {0, 1, 2}},
        {"registration order, other way round",
         [](Schedule& s) {
             s.add(system(mark<2>));
             s.add(system(mark<1>));
             s.add(system(mark<0>));
         },
         {2, 1, 0}},
        {"before",
         [](Schedule& s) {
             s.add(system(mark<0>));
             s.add(system(mark<1>).before(mark<0>));
         },
         {1, 0}},
        {"after",
         [](Schedule& s) {
             s.add(system(mark<0>).after(mark<1>));
             s.add(system(mark<1>));
         },
         {1, 0}},
        {"one moved ahead, the rest in registration order",
         [](Schedule& s) {
             s.add(system(mark<0>));
             s.add(system(mark<1>));
             // Only mark<2> moves, to just ahead of mark<1>; mark<0> keeps its first place from
             // registration.
             s.add(system(mark<2>).before(mark<1>));
         },
         {0, 2, 1}},
        {"chain of afters",
         [](Schedule& s) {
             s.add(system(mark<2>).after(mark<1>));
             s.add(system(mark<1>).after(mark<0>));
             s.add(system(mark<0>));
         },
         {0, 1, 2}},
        {"before and after on one system",
         [](Schedule& s) {
             s.add(system(mark<0>));
             // mark<2> is registered last but must come first, since mark<1> waits for it and
             // mark<0> waits for mark<1>.
             s.add(system(mark<1>).before(mark<0>).after(mark<2>));
             s.add(system(mark<2>));
         },
         {2, 1, 0}},
        {"naming a system that is not in the schedule",
         [](Schedule& s) {
             // mark<9> is never added, so both constraints are ignored and registration order
             // stands.
             s.add(system(mark<0>).after(mark<9>));
             s.add(system(mark<1>).before(mark<9>));
         },
         {0, 1}},
    };
    for (const Case& c : cases) {
        Schedule schedule("Update");
        c.add(schedule);
        EXPECT_EQ(run_once(schedule), c.order) << c.name;
    }
}

TEST(Schedule, OrderIsFixedAndReportedByName) {
    const auto add = [](Schedule& s) {
        s.add(system(mark<0>).after(mark<1>));
        s.add(system(mark<1>));
        s.add(system(mark<2>).before(mark<0>));
    };
    Schedule first("Update");
    Schedule second("Update");
    add(first);
    add(second);
    // build fixes the order without running anything; order() then reports it as qualified
    // function names.
    first.build();
    second.build();

    EXPECT_THAT(first.order(),
                ElementsAre("fw::schedule_test::mark<1>", "fw::schedule_test::mark<2>", "fw::schedule_test::mark<0>"));
    EXPECT_EQ(first.order(), second.order());
    // Running follows the reported order, and the second comparison shows the run left that order
    // unchanged.
    EXPECT_THAT(run_once(first), ElementsAre(1, 2, 0));
    EXPECT_EQ(first.order(), second.order()) << "running changed the order";
}

struct Trace {
    std::vector<ScheduleLabel> labels;
};

template <ScheduleLabel L>
void trace(ResMut<Trace> trace) {
    trace->labels.push_back(L);
}

TEST(Schedules, StartupOnceThenEveryFrameFirstToLast) {
    App app;
    app.insert_resource(Trace{});
    // Registered last to first, so only the labels can give the order.
    app.add_systems(Last, trace<Last>)
        .add_systems(Propagate, trace<Propagate>)
        .add_systems(PostUpdate, trace<PostUpdate>)
        .add_systems(Update, trace<Update>)
        .add_systems(PreUpdate, trace<PreUpdate>)
        .add_systems(First, trace<First>)
        .add_systems(Startup, trace<Startup>);

    // Two updates, so Startup must show up once, ahead of both frames.
    app.update(seconds(0.016));
    app.update(seconds(0.016));

    // Propagate sits between PostUpdate and Last.
    const std::vector<ScheduleLabel> frame{First, PreUpdate, Update, PostUpdate, Propagate, Last};
    std::vector<ScheduleLabel> expected{Startup};
    expected.insert(expected.end(), frame.begin(), frame.end());
    expected.insert(expected.end(), frame.begin(), frame.end());
    EXPECT_THAT(app.world().resource<Trace>()->labels, ElementsAreArray(expected));
}

TEST(Schedules, AConstraintOnAnotherSchedulesSystemChangesNothing) {
    App app;
    app.insert_resource(Log{});
    // mark<3> is added to Update, so this after is ignored and mark<1> runs with PreUpdate, before
    // any Update system.
    app.add_systems(PreUpdate, system(mark<1>).after(mark<3>));
    app.add_systems(Update, mark<2>, system(mark<3>).before(mark<1>));
    app.update(seconds(0.016));

    // Inside Update, mark<3>'s before names a PreUpdate system, so registration order 2 then 3
    // holds.
    EXPECT_THAT(app.world().resource<Log>()->entries, ElementsAre(1, 2, 3));
}

void ping(ResMut<Log> log) { log->entries.push_back(1); }
void pong(ResMut<Log> log) { log->entries.push_back(2); }
void pang(ResMut<Log> log) { log->entries.push_back(3); }
void waiter(ResMut<Log> log) { log->entries.push_back(4); }

TEST(SchedulesDeathTest, ACycleStopsTheStartNamingItsSystems) {
    App app;
    app.insert_resource(Log{});
    // ping before pong before pang before ping; waiter only waits on the cycle.
    app.add_systems(Update, system(waiter).after(ping), system(ping).before(pong), pong,
                    system(pang).after(pong).before(ping));

    // The message must name the three systems of the cycle; waiter depends on ping but is not in
    // the cycle, so it must not be named.
    EXPECT_DEATH(app.update(seconds(0.016)),
                 AllOf(HasSubstr("fw::schedule_test::ping"), HasSubstr("fw::schedule_test::pong"),
                       HasSubstr("fw::schedule_test::pang"), Not(HasSubstr("waiter"))));
}

}  // namespace fw::schedule_test
