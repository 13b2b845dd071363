/*
 * Drives the app's frames. The constructor makes the ten schedules in `ScheduleLabel` order so
 * `schedule` can index them, inserts `Time`, registers `AppExit` and installs a headless runner.
 * The first `update` builds every schedule and runs `Startup` before that frame's schedules, while
 * `render` runs the three render schedules separately.
 */
#include "framework/app/app.hpp"

namespace fw {

namespace {

// Without a windowed runner the app steps frames of a sixtieth of a second.
void run_headless(App& app) {
    // 1,000,000,000 / 60 truncates to 16,666,666 ns.
    constexpr Duration frame = std::chrono::nanoseconds(1'000'000'000 / 60);
    // The exit check comes after each frame, so at least one frame always runs.
    do {
        app.update(frame);
    } while (!app.exit_requested());
}

}  // namespace

App::App()
    : schedules_{Schedule("Startup"),    Schedule("First"),     Schedule("PreUpdate"), Schedule("Update"),
                 Schedule("PostUpdate"), Schedule("Propagate"), Schedule("Last"),      Schedule("RenderPrepare"),
                 Schedule("Render"),     Schedule("RenderDraw")},
      runner_(run_headless) {
    world_.insert_resource(Time{});
    add_event<AppExit>();
}

void App::run() { runner_(*this); }

void App::start() {
    // Every order is fixed before anything runs, so a cycle stops the start.
    for (Schedule& schedule : schedules_) schedule.build();
    schedule(Startup).run(world_);
    started_ = true;
}

void App::update(Duration frame) {
    const bool first_frame = !started_;
    if (first_frame) start();
    if (Time* time = world_.resource<Time>()) {
        // The first frame's delta is zero, so elapsed is 0 through it. Headless, elapsed reaches
        // 16,666,666 ns after the second update.
        time->delta = first_frame ? Duration::zero() : frame;
        time->elapsed += time->delta;
    }
    for (const ScheduleLabel label : {First, PreUpdate, Update, PostUpdate, Propagate, Last}) {
        schedule(label).run(world_);
    }
}

void App::render() {
    for (const ScheduleLabel label : {RenderPrepare, Render, RenderDraw}) schedule(label).run(world_);
}

bool App::exit_requested() {
    const Events<AppExit>* events = world_.resource<Events<AppExit>>();
    if (!events) return false;
    EventReader<AppExit> reader(*events, next_exit_event_);
    return !reader.read().empty();
}

}  // namespace fw
