/*
 * Adds the input half of the example: the click sound is loaded at `Startup` into a `ClickSound`
 * resource, each left press spawns a player for it, the primary window's cursor icon is chosen
 * from the cursor position and the left button, and Escape sends `AppExit`. `play_click` and
 * `shape_cursor` each read mouse button events through their own reader, so both see every press.
 */
#include "examples/smoke_example.hpp"

#include <cmath>

#include "framework/assets/asset_server.hpp"
#include "framework/audio/audio_player.hpp"
#include "framework/audio/playback_settings.hpp"
#include "framework/ecs/commands.hpp"
#include "framework/ecs/events.hpp"
#include "framework/ecs/query.hpp"
#include "framework/ecs/system_param.hpp"
#include "framework/input/keyboard.hpp"
#include "framework/input/mouse.hpp"
#include "framework/window/window.hpp"

namespace example {

namespace {

// Resource: the click sound, loaded once at start-up.
struct ClickSound {
    fw::Handle<fw::AudioSource> sound;
};

void load_click(fw::Res<fw::AssetServer> server, fw::Commands commands) {
    commands.insert_resource(ClickSound{server->load<fw::AudioSource>(click_sound)});
}

bool is_left(const fw::MouseButtonInput& input) { return input.button.kind == fw::MouseButtonKind::Left; }

void play_click(fw::EventReader<fw::MouseButtonInput> buttons, fw::Res<ClickSound> click, fw::Commands commands) {
    for (const fw::MouseButtonInput& input : buttons.read()) {
        if (is_left(input) && input.state == fw::ButtonState::Pressed) {
            // One player per press; `DESPAWN` settings go with it. Releases and other buttons play
            // nothing.
            commands.spawn(fw::AudioPlayer{click->sound}, fw::PlaybackSettings::DESPAWN);
        }
    }
}

bool over_hot_region(const fw::Window& window) {
    if (!window.cursor_position) return false;
    const double scale = window.effective_scale_factor();
    const glm::dvec2 centre = window.logical_size() * 0.5;
    // The physical cursor position is divided by the scale factor to match the logical size. In a
    // 1280 x 720 logical window at scale 2, a cursor at (1600, 720) becomes (800, 360), offset
    // (160, 0) from the centre.
    const glm::dvec2 offset = *window.cursor_position / scale - centre;
    // The test is strict, so that offset of exactly 160 is outside. A window without a cursor
    // position returned false above.
    return std::abs(offset.x) < hot_half_width && std::abs(offset.y) < hot_half_height;
}

// The left button is tracked from its events, so a press outside the window still counts.
void shape_cursor(fw::Query<fw::Window, fw::With<fw::PrimaryWindow>> windows,
                  fw::EventReader<fw::MouseButtonInput> buttons, fw::Local<bool> left_held) {
    for (const fw::MouseButtonInput& input : buttons.read()) {
        // Within a frame, the last left-button event decides; `Local` keeps the state between
        // frames.
        if (is_left(input)) *left_held = input.state == fw::ButtonState::Pressed;
    }
    fw::Window& window = windows.single();
    if (!over_hot_region(window)) {
        window.cursor_icon = fw::CursorIcon::Default;
        return;
    }
    window.cursor_icon = *left_held ? fw::CursorIcon::Grabbing : fw::CursorIcon::Pointer;
}

void quit_on_escape(fw::EventReader<fw::KeyboardInput> keys, fw::EventWriter<fw::AppExit> exit) {
    for (const fw::KeyboardInput& input : keys.read()) {
        // Each Escape press sends one `AppExit`.
        if (input.key_code == fw::KeyCode::Escape && input.state == fw::ButtonState::Pressed) exit.send({});
    }
}

}  // namespace

void add_smoke_example(fw::App& app) {
    app.add_systems(fw::Startup, load_click);
    app.add_systems(fw::Update, play_click, shape_cursor, quit_on_escape);
}

}  // namespace example
