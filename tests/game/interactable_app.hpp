#pragma once

#include <cstddef>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "framework/app/app.hpp"
#include "framework/assets/assets.hpp"
#include "framework/audio/audio_plugin.hpp"
#include "framework/core/core_plugin.hpp"
#include "framework/input/input_plugin.hpp"
#include "framework/render/camera.hpp"
#include "framework/render/material.hpp"
#include "framework/window/window.hpp"
#include "framework/window/window_plugin.hpp"
#include "src/engine/cursor.hpp"
#include "src/engine/engine_plugin.hpp"
#include "src/engine/input_handler.hpp"
#include "src/interactable/cable.hpp"
#include "src/interactable/cable_material.hpp"
#include "src/interactable/dragable.hpp"
#include "src/interactable/interactable_plugin.hpp"
#include "src/interactable/sounds.hpp"
#include "src/menu/menu_manager.hpp"
#include "src/scene_manager/components.hpp"
#include "tests/support/inbox.hpp"

namespace interactable::test {

using dragable::Dragable;
using dragable::Selected;
using fw::test_support::Inbox;

// A headless game as the player meets it: a virtual 1280 x 720 window with a camera at the
// origin, the engine services with the default bindings, the interactables, no menu open,
// and frames of 1/60 s driven by input events.
class InteractableApp {
public:
    InteractableApp() {
        app.insert_resource(fw::Assets<fw::AudioSource>{});
        app.add_plugins(fw::CorePlugin{}, fw::WindowPlugin("Interactable test"), fw::InputPlugin{}, fw::AudioPlugin{},
                        engine::EnginePlugin{}, InteractablePlugin{},
                        fw::Material2dPlugin<cable::CableMat>(cable::cable_material()));
        app.add_event<scene_manager::FinishEvent>();
        app.insert_resource(engine::input_handler::InputMap{});
        app.insert_resource(menu::MenuManager{});
        app.insert_resource(Sounds{});
        app.world().spawn(fw::Camera2d{}, fw::Transform{});
    }

    // Spawns an item with these components at `at`, already placed in the world, so that
    // even the next frame's picking sees it where it is.
    template <class... C>
    fw::Entity spawn_at(const glm::vec3 at, C... components) {
        const fw::Transform transform = fw::Transform::from_translation(at);
        return app.world().spawn(transform, fw::GlobalTransform::from(transform), std::move(components)...);
    }

    // Puts the cursor over world point `at`.
    void cursor_at(const glm::vec2 at) {
        window().cursor_position = glm::dvec2(static_cast<double>(at.x) + 640.0, 360.0 - static_cast<double>(at.y));
    }
    void press(const fw::MouseButtonKind button) { send(fw::MouseButtonInput{{button, 0}, fw::ButtonState::Pressed}); }
    void release(const fw::MouseButtonKind button) {
        send(fw::MouseButtonInput{{button, 0}, fw::ButtonState::Released});
    }
    // A key pressed and let go within one frame.
    void tap(const fw::KeyCode key) {
        send(fw::KeyboardInput{key, fw::ButtonState::Pressed});
        send(fw::KeyboardInput{key, fw::ButtonState::Released});
    }
    template <class E>
    void send(E event) {
        app.world().resource<fw::Events<E>>()->send(std::move(event));
    }

    void frame() { app.update(fw::seconds(1.0 / 60.0)); }
    // One frame with the cursor over `at`.
    void frame_at(const glm::vec2 at) {
        cursor_at(at);
        frame();
    }

    fw::Window& window() { return fw::Query<fw::Window, fw::With<fw::PrimaryWindow>>(app.world()).single(); }
    Selected& selected() { return *app.world().resource<Selected>(); }
    engine::Mouse& mouse() { return *app.world().resource<engine::Mouse>(); }
    fw::Transform& transform(const fw::Entity entity) { return *app.world().get<fw::Transform>(entity); }
    // The sound effects asked for since the last call.
    std::vector<SoundEvent> sounds() { return sound_inbox.take(app); }

    fw::App app;

private:
    Inbox<SoundEvent> sound_inbox;
};

}  // namespace interactable::test
