#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <type_traits>
#include <utility>

#include "framework/app/plugin.hpp"
#include "framework/core/time.hpp"
#include "framework/ecs/events.hpp"
#include "framework/ecs/schedule.hpp"
#include "framework/ecs/system.hpp"
#include "framework/ecs/world.hpp"

namespace fw {

// The schedules: `Startup` once, then per frame `First` to `Last` in this order.
// `Propagate` is the framework's end of `PostUpdate`: it runs after `PostUpdate`'s commands
// and holds transform and visibility propagation. The three render schedules are not part
// of a frame's update: a runner that draws runs them after `Last` through `App::render`.
// `RenderPrepare` brings assets to the GPU, `Render` decides what the frame shows and
// `RenderDraw` draws it.
enum class ScheduleLabel {
    Startup,
    First,
    PreUpdate,
    Update,
    PostUpdate,
    Propagate,
    Last,
    RenderPrepare,
    Render,
    RenderDraw
};

inline constexpr ScheduleLabel Startup = ScheduleLabel::Startup;
inline constexpr ScheduleLabel First = ScheduleLabel::First;
inline constexpr ScheduleLabel PreUpdate = ScheduleLabel::PreUpdate;
inline constexpr ScheduleLabel Update = ScheduleLabel::Update;
inline constexpr ScheduleLabel PostUpdate = ScheduleLabel::PostUpdate;
inline constexpr ScheduleLabel Propagate = ScheduleLabel::Propagate;
inline constexpr ScheduleLabel Last = ScheduleLabel::Last;
inline constexpr ScheduleLabel RenderPrepare = ScheduleLabel::RenderPrepare;
inline constexpr ScheduleLabel Render = ScheduleLabel::Render;
inline constexpr ScheduleLabel RenderDraw = ScheduleLabel::RenderDraw;

// Event: the run is to end after the current frame.
struct AppExit {};

// Swaps the buffers of one event type; every `add_event` adds one to `First`.
template <class E>
void update_events(ResMut<Events<E>> events) {
    events->update();
}

// The application: the world, its schedules and the runner that drives the frames.
class App {
public:
    // An app with `Time` and the `AppExit` event, and the headless runner.
    App();

    // Builds each plugin into the app, in order.
    template <class... P>
    App& add_plugins(P&&... plugins) {
        static_assert((std::is_base_of_v<Plugin, std::remove_cvref_t<P>> && ...), "add_plugins takes plugins");
        (plugins.build(*this), ...);
        return *this;
    }

    // Adds systems (functions or `system(f).after(g)` configurations) to a schedule.
    template <class... S>
    App& add_systems([[maybe_unused]] ScheduleLabel label, S&&... systems) {
        (schedule(label).add(to_config(std::forward<S>(systems))), ...);
        return *this;
    }

    // Registers the event type `E`: its store and the buffer swap in `First`. Registering
    // it again changes nothing.
    template <class E>
    App& add_event() {
        if (world_.resource<Events<E>>()) return *this;
        world_.insert_resource(Events<E>{});
        return add_systems(First, update_events<E>);
    }

    // Sets a resource, replacing one that exists.
    template <class R>
    App& insert_resource(R resource) {
        world_.insert_resource(std::move(resource));
        return *this;
    }

    // The app's world.
    World& world() { return world_; }

    // Replaces the runner that `run` hands control to.
    void set_runner(std::function<void(App&)> runner) { runner_ = std::move(runner); }

    // Hands control to the runner, which runs frames until `AppExit`.
    void run();

    // Runs one frame that lasted `frame` (the first frame counts as 0): the start-up
    // schedule before the first frame, then `First` to `Last`.
    void update(Duration frame);

    // Draws the frame that the last `update` left: `RenderPrepare`, `Render`, `RenderDraw`.
    void render();

    // Whether an `AppExit` was sent since the last call.
    bool exit_requested();

    // The schedule behind a label.
    Schedule& schedule(ScheduleLabel label) { return schedules_[static_cast<std::size_t>(label)]; }

private:
    template <class S>
    static SystemConfig to_config(S&& system) {
        if constexpr (std::is_same_v<std::remove_cvref_t<S>, SystemConfig>) {
            return std::forward<S>(system);
        } else {
            return SystemConfig(system);
        }
    }

    void start();

    World world_;
    std::array<Schedule, 10> schedules_;
    std::function<void(App&)> runner_;
    bool started_ = false;
    std::size_t next_exit_event_ = 0;
};

}  // namespace fw
