/*
 * Wires the engine services into an app: the input and animation plugins, the Mouse resource, and
 * the PreUpdate cursor system.
 */
#include "src/engine/engine_plugin.hpp"

#include "framework/app/app.hpp"
#include "src/engine/animation.hpp"
#include "src/engine/cursor.hpp"
#include "src/engine/input_handler.hpp"

namespace engine {

void EnginePlugin::build(fw::App& app) {
    app.add_plugins(input_handler::InputHandlerPlugin{}, animation::AnimationPlugin{});
    app.insert_resource(Mouse{});
    app.add_systems(fw::PreUpdate, cursor_position);
}

}  // namespace engine
