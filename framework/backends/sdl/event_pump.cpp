/*
 * Turns the SDL events waiting in the queue into the framework's keyboard, mouse-button and
 * gamepad events, and into the primary window's size, scale and cursor position. pump_events
 * empties the queue on each run and hands each event to a helper: window events to
 * on_window_event, motion to on_mouse_motion, controller axes to on_controller_axis. Every input
 * event goes out through an InputSender, which filters it through a HeldInputs that the system
 * keeps between runs as its Local. Resizes reach the window through read_window_size, which shares
 * set_window_size with any caller that already has both sizes.
 */
#include "framework/backends/sdl/event_pump.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <optional>

#include "framework/backends/sdl/gamepad_map.hpp"
#include "framework/backends/sdl/key_map.hpp"
#include "framework/backends/sdl/sdl_context.hpp"
#include "framework/input/held_inputs.hpp"

namespace fw::sdl {

namespace {

// SDL gives axes as signed 16-bit values, so dividing by 32767 maps a full push to 1.0 (16384
// gives about 0.5). The lowest value, -32768, comes out just under -1, which is why the axis
// helpers clamp.
constexpr float axis_max = 32767.0f;

ButtonState state_of(const bool pressed) { return pressed ? ButtonState::Pressed : ButtonState::Released; }

// SDL numbers its left, right and middle buttons; any other number, such as a side button, becomes
// Other and keeps SDL's number so that it can still be told apart.
MouseButton mouse_button_from_sdl(const std::uint8_t button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return MouseButton{.kind = MouseButtonKind::Left};
        case SDL_BUTTON_RIGHT:
            return MouseButton{.kind = MouseButtonKind::Right};
        case SDL_BUTTON_MIDDLE:
            return MouseButton{.kind = MouseButtonKind::Middle};
        default:
            return MouseButton{.kind = MouseButtonKind::Other, .number = button};
    }
}

void on_window_event(SdlContext& sdl, const SDL_WindowEvent& event, Window& window, EventWriter<AppExit>& exit) {
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            read_window_size(sdl, window);
            // A window that shrank may leave the cursor position kept from before outside it, so
            // the position is dropped rather than reported out of bounds; the next motion event
            // sets it again.
            if (window.cursor_position && !window.contains(*window.cursor_position)) window.cursor_position.reset();
            // A resize loses the window's pixels just as an expose does, so both mark the window
            // for a full redraw.
            sdl.mark_exposed();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            sdl.mark_exposed();
            break;
        // SDL follows an enter with a motion event, which places the cursor.
        case SDL_WINDOWEVENT_ENTER:
            break;
        case SDL_WINDOWEVENT_LEAVE:
            window.cursor_position.reset();
            break;
        case SDL_WINDOWEVENT_CLOSE:
            exit.send(AppExit{});
            break;
        default:
            break;
    }
}

// Whether the window event takes the player's hands out of the window's sight: the keyboard
// goes elsewhere or the window is no longer shown. A pointer that merely leaves is not one,
// as a button held then stays with the window.
bool loses_sight(const SDL_WindowEventID event) {
    return event == SDL_WINDOWEVENT_FOCUS_LOST || event == SDL_WINDOWEVENT_HIDDEN || event == SDL_WINDOWEVENT_MINIMIZED;
}

// The input events' writers, each event passed through what is held; the one way the pump sends input.
class InputSender {
public:
    // Holds references to the writers and to the held state, so it lives only for one pump_events
    // call; what is held carries over between calls through the Local.
    InputSender(HeldInputs& held, EventWriter<KeyboardInput>& keys, EventWriter<MouseButtonInput>& mouse_buttons,
                EventWriter<GamepadEvent>& gamepads)
        : held_(held), keys_(keys), mouse_buttons_(mouse_buttons), gamepads_(gamepads) {}

    void send(const KeyboardInput& event) {
        // pass decides whether the event goes out: a release that release_all has already sent is
        // not sent a second time.
        if (held_.pass(event)) keys_.send(event);
    }
    void send(const MouseButtonInput& event) {
        if (held_.pass(event)) mouse_buttons_.send(event);
    }
    void send(const GamepadEvent& event) {
        if (held_.pass(event)) gamepads_.send(event);
    }

    // Sends the releases of everything held, as if the player had let go.
    void release_all() {
        // The releases go straight to the writers and not through pass, because HeldInputs builds
        // them itself from what it holds.
        const Releases releases = held_.release_all();
        for (const KeyboardInput& release : releases.keys) keys_.send(release);
        for (const MouseButtonInput& release : releases.mouse_buttons) mouse_buttons_.send(release);
        for (const GamepadEvent& release : releases.gamepads) gamepads_.send(release);
    }

private:
    HeldInputs& held_;
    EventWriter<KeyboardInput>& keys_;
    EventWriter<MouseButtonInput>& mouse_buttons_;
    EventWriter<GamepadEvent>& gamepads_;
};

// Motion comes in window coordinates; the window keeps physical pixels, and none outside.
void on_mouse_motion(const SdlContext& sdl, const SDL_MouseMotionEvent& event, Window& window) {
    const std::optional<glm::dvec2> scale = sdl.pixels_per_point();
    // With no scale, which happens while the window is empty, the product is only a placeholder
    // that the next line discards. With a scale of 2, motion at (100, 50) gives (200, 100)
    // physical pixels.
    const glm::dvec2 physical = glm::dvec2(event.x, event.y) * scale.value_or(glm::dvec2(0.0));
    window.cursor_position = scale && window.contains(physical) ? std::optional(physical) : std::nullopt;
}

void on_controller_axis(const SDL_ControllerAxisEvent& event, InputSender& input) {
    // The gamepad is SDL's joystick instance id, which is the same id that open_controller returns
    // and that the removal event carries.
    const Gamepad gamepad{static_cast<std::uint64_t>(event.which)};
    const float value = static_cast<float>(event.value) / axis_max;
    const auto trigger = [&](const GamepadButtonKind kind) {
        // Triggers rest at 0 and only count upward, so their value is clamped to the 0 to 1 range.
        input.send(GamepadEvent{
            GamepadButtonChangedEvent{gamepad, GamepadButton{.kind = kind}, std::clamp(value, 0.0f, 1.0f)}});
    };
    // SDL's y grows downward; ours grows upward.
    const auto stick = [&](const GamepadAxis axis, const float sign) {
        input.send(GamepadEvent{GamepadAxisChangedEvent{gamepad, axis, std::clamp(sign * value, -1.0f, 1.0f)}});
    };
    switch (event.axis) {
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            return trigger(GamepadButtonKind::LeftTrigger2);
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            return trigger(GamepadButtonKind::RightTrigger2);
        case SDL_CONTROLLER_AXIS_LEFTX:
            return stick(GamepadAxis::LeftStickX, 1.0f);
        case SDL_CONTROLLER_AXIS_LEFTY:
            return stick(GamepadAxis::LeftStickY, -1.0f);
        case SDL_CONTROLLER_AXIS_RIGHTX:
            return stick(GamepadAxis::RightStickX, 1.0f);
        case SDL_CONTROLLER_AXIS_RIGHTY:
            return stick(GamepadAxis::RightStickY, -1.0f);
        default:
            return;
    }
}

}  // namespace

void set_window_size(Window& window, const glm::ivec2 drawable, const glm::ivec2 points) {
    // A negative size from SDL is clamped to 0 before the cast, so it cannot wrap to a huge
    // unsigned value.
    window.physical_width = static_cast<std::uint32_t>(std::max(drawable.x, 0));
    window.physical_height = static_cast<std::uint32_t>(std::max(drawable.y, 0));
    // Only the x ratio becomes the scale factor.
    if (const std::optional<glm::dvec2> scale = pixels_per_point(drawable, points)) window.scale_factor = scale->x;
}

void read_window_size(const SdlContext& sdl, Window& window) {
    set_window_size(window, sdl.drawable_size(), sdl.window_size());
}

void pump_events(ResMut<SdlContext> sdl, Query<Window, With<PrimaryWindow>> windows, EventWriter<KeyboardInput> keys,
                 EventWriter<MouseButtonInput> mouse_buttons, EventWriter<GamepadEvent> gamepads,
                 EventWriter<AppExit> exit, Local<HeldInputs> held) {
    Window& window = windows.single();
    // Built fresh on each run, over the writers and the Local held state.
    InputSender input(*held, keys, mouse_buttons, gamepads);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                exit.send(AppExit{});
                break;
            case SDL_WINDOWEVENT:
                // Releases are sent before the window event itself is handled, so they land in the
                // same run as the loss of focus, the hide or the minimise.
                if (loses_sight(static_cast<SDL_WindowEventID>(event.window.event))) input.release_all();
                on_window_event(*sdl, event.window, window, exit);
                break;
            // A held key's repeats come as further presses.
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                input.send(KeyboardInput{key_code_from_sdl(event.key.keysym.sym), state_of(event.type == SDL_KEYDOWN)});
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                input.send(MouseButtonInput{mouse_button_from_sdl(event.button.button),
                                            state_of(event.type == SDL_MOUSEBUTTONDOWN)});
                break;
            case SDL_MOUSEMOTION:
                on_mouse_motion(*sdl, event.motion, window);
                break;
            case SDL_CONTROLLERDEVICEADDED:
                // open_controller returns none for a controller that is already open, so an added
                // event that repeats does not send a second Connected.
                if (const std::optional<Gamepad> gamepad = sdl->open_controller(event.cdevice.which)) {
                    input.send(GamepadEvent{GamepadConnectionEvent{*gamepad, GamepadConnection::Connected}});
                }
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                // For a removal SDL gives the instance id rather than the device index.
                // Disconnected goes out only if the controller was actually open, which matches
                // the Connected that was sent earlier.
                if (sdl->close_controller(event.cdevice.which)) {
                    const Gamepad gamepad{static_cast<std::uint64_t>(event.cdevice.which)};
                    input.send(GamepadEvent{GamepadConnectionEvent{gamepad, GamepadConnection::Disconnected}});
                }
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: {
                const Gamepad gamepad{static_cast<std::uint64_t>(event.cbutton.which)};
                const GamepadButton button =
                    gamepad_button_from_sdl(static_cast<SDL_GameControllerButton>(event.cbutton.button));
                // Digital buttons are sent on the same path as the analog triggers, as a value of
                // 0 or 1.
                const float value = event.type == SDL_CONTROLLERBUTTONDOWN ? 1.0f : 0.0f;
                input.send(GamepadEvent{GamepadButtonChangedEvent{gamepad, button, value}});
                break;
            }
            case SDL_CONTROLLERAXISMOTION:
                on_controller_axis(event.caxis, input);
                break;
            default:
                break;
        }
    }
}

}  // namespace fw::sdl
