/*
 * Builds the primary window: one entity with a titled Window and PrimaryWindow.
 */
#include "framework/window/window_plugin.hpp"

#include "framework/app/app.hpp"
#include "framework/window/window.hpp"

namespace fw {

void WindowPlugin::build(App& app) { app.world().spawn(Window{.title = title_}, PrimaryWindow{}); }

}  // namespace fw
