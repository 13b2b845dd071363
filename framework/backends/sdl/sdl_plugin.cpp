/*
 * Builds the SDL backend on an app: it adds input handling, opens a real window at the primary
 * window's logical size, and stores the SDL context as a resource. It then schedules event pumping
 * in First and cursor updates in Last, and hands the main loop to the windowed runner.
 */
#include "framework/backends/sdl/sdl_plugin.hpp"

#include <cmath>

#include "framework/app/app.hpp"
#include "framework/backends/sdl/cursors.hpp"
#include "framework/backends/sdl/event_pump.hpp"
#include "framework/backends/sdl/sdl_context.hpp"
#include "framework/backends/sdl/windowed_runner.hpp"
#include "framework/ecs/fail.hpp"
#include "framework/ecs/query.hpp"
#include "framework/input/input_plugin.hpp"

namespace fw::sdl {

void SdlPlugin::build(App& app) {
    app.add_plugins(InputPlugin{});
    Query<Window, With<PrimaryWindow>> windows(app.world());
    if (windows.is_empty()) fail("SdlPlugin needs the primary window: add WindowPlugin before it");
    Window& window = windows.single();

    const glm::dvec2 logical = window.logical_size();
    // Each side is rounded to the nearest whole pixel, so 799.6 by 600.4 gives 800 by 600.
    SdlContext sdl = SdlContext::open(window.title, static_cast<int>(std::lround(logical.x)),
                                      static_cast<int>(std::lround(logical.y)));
    // Runs while `sdl` is still a local, before it is moved into the world.
    read_window_size(sdl, window);
    app.insert_resource(std::move(sdl));

    // After the buffer swaps, so that what the pump sends stays readable in this frame and the next.
    app.add_systems(First, system(pump_events)
                               .after(update_events<KeyboardInput>)
                               .after(update_events<MouseButtonInput>)
                               .after(update_events<GamepadEvent>)
                               .after(update_events<AppExit>));
    app.add_systems(Last, apply_cursor_icon);
    app.set_runner(run_windowed);
}

}  // namespace fw::sdl
