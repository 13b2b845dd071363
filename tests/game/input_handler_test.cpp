/*
 * Drives the input-handler system through a real App. The fixture sends raw keyboard, mouse and
 * gamepad events into the framework's event queues, runs a frame, and then reads the InputHandler
 * resource. That resource holds pressed, just_pressed and just_released arrays indexed by
 * index_of(action), and last_input holds the input last recorded. Bindings live in the InputMap
 * resource, start from the defaults and are changed through bind(), so a rebinding acts from the
 * next frame. The free tests check Binding equality, the default map and the text forms of actions
 * and bindings.
 */
#include "src/engine/input_handler.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "framework/app/app.hpp"
#include "framework/input/input_plugin.hpp"

namespace engine::input_handler {

namespace {

using fw::ButtonState;
using fw::GamepadButtonKind;
using fw::KeyCode;
using fw::MouseButtonKind;

constexpr auto Pressed = ButtonState::Pressed;
constexpr auto Released = ButtonState::Released;

// The three flags of one action.
struct Flags {
    bool pressed = false;
    bool just_pressed = false;
    bool just_released = false;

    friend bool operator==(const Flags&, const Flags&) = default;
};

std::ostream& operator<<(std::ostream& out, const Flags& flags) {
    return out << "{pressed " << flags.pressed << ", just_pressed " << flags.just_pressed << ", just_released "
               << flags.just_released << "}";
}

// held is pressed with no edge, went_down is a press in this frame, and came_up is a release in
// this frame.
constexpr Flags none{};
constexpr Flags held{true, false, false};
constexpr Flags went_down{true, true, false};
constexpr Flags came_up{false, false, true};

MouseBinding mouse(const MouseButtonKind kind, const std::uint16_t number = 0) { return {{kind, number}}; }
GamepadBinding pad(const std::uint64_t id, const GamepadButtonKind kind, const std::uint8_t number = 0) {
    return {{id}, {kind, number}};
}

class HandleInput : public ::testing::Test {
public:
    HandleInput() {
        app.add_plugins(fw::InputPlugin{}, InputHandlerPlugin{});
        app.insert_resource(InputMap{});
        app.update(fw::Duration::zero());
    }

    void key(const std::optional<KeyCode> code, const ButtonState state) {
        app.world().resource<fw::Events<fw::KeyboardInput>>()->send({code, state});
    }
    void click(const MouseBinding button, const ButtonState state) {
        app.world().resource<fw::Events<fw::MouseButtonInput>>()->send({button.button, state});
    }
    void gamepad(const GamepadBinding button, const float value) {
        app.world().resource<fw::Events<fw::GamepadEvent>>()->send(
            {fw::GamepadButtonChangedEvent{button.gamepad, button.button, value}});
    }
    void bind(const Action action, const Binding binding) {
        // Writes the map directly; the handler reads it on its next run, and flags already set are
        // left as they are, as the rebinding test shows.
        app.world().resource<InputMap>()->bindings[index_of(action)] = binding;
    }

    // Runs a frame and returns what it left.
    const InputHandler& frame() {
        app.update(fw::seconds(0.016));
        return *app.world().resource<InputHandler>();
    }

    static Flags flags(const InputHandler& handler, const Action action) {
        const std::size_t i = index_of(action);
        // Reads the three arrays at one index, so the flags of two actions can be compared as a
        // whole.
        return {handler.pressed[i], handler.just_pressed[i], handler.just_released[i]};
    }

    // Every action has `expected` but those named in `changed`, which have the flags given.
    static void expect_only(const InputHandler& handler, const std::vector<std::pair<Action, Flags>>& changed) {
        // Walks every action, not just the named ones, so a stray flag on any unnamed action
        // fails; a later pair for the same action overrides an earlier one.
        for (std::size_t i = 0; i < action_count; ++i) {
            const auto action = static_cast<Action>(i);
            Flags expected = none;
            for (const auto& [named, named_flags] : changed) {
                if (named == action) expected = named_flags;
            }
            EXPECT_EQ(flags(handler, action), expected) << action_name(action);
        }
    }

    fw::App app;
};

TEST_F(HandleInput, AClickWithinOneFrameRaisesBothEdgesOfEveryActionOnTheButton) {
    click(mouse(MouseButtonKind::Left), Pressed);
    click(mouse(MouseButtonKind::Left), Released);
    const InputHandler& clicked = frame();
    // Left is bound to both MenuClick and PickUp by default, so both get both edges, and pressed
    // ends false because the release came last.
    expect_only(clicked, {{Action::MenuClick, {false, true, true}}, {Action::PickUp, {false, true, true}}});
    EXPECT_EQ(clicked.last_input, Binding(mouse(MouseButtonKind::Left)));

    // Held down, then let go and pressed again within one frame: all three.
    click(mouse(MouseButtonKind::Right), Pressed);
    frame();
    click(mouse(MouseButtonKind::Right), Released);
    click(mouse(MouseButtonKind::Right), Pressed);
    // The release and re-press in one frame leave Weld pressed with both edges raised.
    expect_only(frame(), {{Action::Weld, {true, true, true}}});

    // The edges last one frame only.
    const InputHandler& quiet = frame();
    expect_only(quiet, {{Action::Weld, held}});
    // No event arrives in this frame, so last_input is cleared rather than kept from the frame
    // before.
    EXPECT_EQ(quiet.last_input, std::nullopt);
}

// A repeated press, as the window sends for a held key, raises the press edge again.
TEST_F(HandleInput, AHeldKeyStaysPressedWithEdgesOnlyInTheFramesOfItsEvents) {
    struct Step {
        std::optional<ButtonState> space;
        Flags next_level;
    };
    // The frames are a press, two quiet frames, a repeated press while held, a quiet frame, a
    // release and a quiet frame; just_released appears only in the release frame, and pressed
    // drops with it.
    const Step steps[] = {
        {Pressed, went_down}, {{}, held}, {{}, held}, {Pressed, went_down}, {{}, held}, {Released, came_up}, {{}, none},
    };
    int frame_number = 0;
    for (const Step& step : steps) {
        if (step.space) key(KeyCode::Space, *step.space);
        EXPECT_EQ(flags(frame(), Action::NextLevel), step.next_level) << "frame " << frame_number++;
    }
}

TEST_F(HandleInput, InputsThatMatchNoBindingRaiseNothingAndOnlyKeysBecomeTheLastInput) {
    struct Case {
        std::string name;
        std::function<void(HandleInput&)> send;
        std::optional<Binding> last_input;
    };
    // Middle, extra button 4 and gamepad South match no default binding and are not recorded. Keys
    // are recorded even when unbound, whether pressed or released, but a key event without a code
    // is not.
    const Case cases[] = {
        {"middle button", [](HandleInput& t) { t.click(mouse(MouseButtonKind::Middle), Pressed); }, std::nullopt},
        {"extra button", [](HandleInput& t) { t.click(mouse(MouseButtonKind::Other, 4), Pressed); }, std::nullopt},
        {"gamepad button", [](HandleInput& t) { t.gamepad(pad(0, GamepadButtonKind::South), 1.0f); }, std::nullopt},
        {"key without a code", [](HandleInput& t) { t.key(std::nullopt, Pressed); }, std::nullopt},
        {"Q", [](HandleInput& t) { t.key(KeyCode::Q, Pressed); }, KeyboardBinding{KeyCode::Q}},
        {"Q let go", [](HandleInput& t) { t.key(KeyCode::Q, Released); }, KeyboardBinding{KeyCode::Q}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.send(*this);
        const InputHandler& handler = frame();
        // The cases run in order on one app, so each one expects every action to stay none after
        // the cases before it.
        expect_only(handler, {});
        EXPECT_EQ(handler.last_input, c.last_input);
    }
}

TEST_F(HandleInput, KeysAreRecordedOnlyWhileAKeyIsBoundAndGamepadButtonsOnlyWhileOneIs) {
    // These three rebindings leave Escape for Menu as the only key binding and add one gamepad
    // binding.
    bind(Action::NextLevel, mouse(MouseButtonKind::Middle));
    bind(Action::Unweld, pad(1, GamepadButtonKind::South));
    bind(Action::WeldAll, mouse(MouseButtonKind::Other, 9));
    key(KeyCode::Q, Pressed);
    EXPECT_EQ(frame().last_input, Binding(KeyboardBinding{KeyCode::Q})) << "Menu is still on Escape";

    // With Menu moved to the pad no key is bound, so neither Escape nor Q is recorded or raises
    // Menu.
    bind(Action::Menu, pad(1, GamepadButtonKind::Start));
    key(KeyCode::Escape, Pressed);
    key(KeyCode::Q, Pressed);
    const InputHandler& no_keys = frame();
    EXPECT_EQ(no_keys.last_input, std::nullopt);
    expect_only(no_keys, {});

    // Another pad's button, or another button of the bound pad, is recorded but drives nothing.
    gamepad(pad(2, GamepadButtonKind::South), 1.0f);
    const InputHandler& other_pad = frame();
    // Gamepad buttons are recorded while any gamepad binding exists, even a button of a pad that
    // is bound to nothing.
    EXPECT_EQ(other_pad.last_input, Binding(pad(2, GamepadButtonKind::South)));
    expect_only(other_pad, {});
    gamepad(pad(1, GamepadButtonKind::Other, 7), 1.0f);
    EXPECT_EQ(frame().last_input, Binding(pad(1, GamepadButtonKind::Other, 7)));
}

TEST_F(HandleInput, ExtraButtonsMatchByNumber) {
    bind(Action::Weld, mouse(MouseButtonKind::Other, 5));
    bind(Action::Menu, pad(3, GamepadButtonKind::Other, 7));
    struct Case {
        std::function<void(HandleInput&)> send;
        std::vector<std::pair<Action, Flags>> flags;
        std::optional<Binding> last_input;
    };
    // The cases run in sequence: Weld, pressed by button 5, stays held through the later gamepad
    // frames because nothing releases it; mouse button Other 4 matches no binding and is not
    // recorded.
    const Case cases[] = {
        {[](HandleInput& t) { t.click(mouse(MouseButtonKind::Other, 4), Pressed); }, {}, std::nullopt},
        {[](HandleInput& t) { t.click(mouse(MouseButtonKind::Other, 5), Pressed); },
         {{Action::Weld, went_down}},
         mouse(MouseButtonKind::Other, 5)},
        {[](HandleInput& t) { t.gamepad(pad(3, GamepadButtonKind::Other, 8), 1.0f); },
         {{Action::Weld, held}},
         pad(3, GamepadButtonKind::Other, 8)},
        {[](HandleInput& t) { t.gamepad(pad(3, GamepadButtonKind::Other, 7), 1.0f); },
         {{Action::Weld, held}, {Action::Menu, went_down}},
         pad(3, GamepadButtonKind::Other, 7)},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(number++);
        c.send(*this);
        const InputHandler& handler = frame();
        expect_only(handler, c.flags);
        EXPECT_EQ(handler.last_input, c.last_input);
    }
}

// Every value change counts: above one half is a press, anything else a release.
TEST_F(HandleInput, AnAnalogButtonPressesAboveOneHalfAndReleasesOtherwise) {
    const GamepadBinding trigger = pad(4, GamepadButtonKind::RightTrigger2);
    bind(Action::Weld, trigger);
    struct Step {
        float value;
        Flags weld;
    };
    // Each step sends a value change. 0.3 releases a trigger that was never pressed and still
    // raises came_up. 0.8 after 0.6 is another press, and exactly 0.5 is a release. NaN fails the
    // greater-than-one-half test, so it releases, and 0.1 after 0.2 is another release.
    const Step steps[] = {
        {0.3f, came_up},    {0.6f, went_down}, {0.8f, went_down},
        {0.5f, came_up},    {0.9f, went_down}, {std::numeric_limits<float>::quiet_NaN(), came_up},
        {0.51f, went_down}, {0.2f, came_up},   {0.1f, came_up},
    };
    for (const Step& step : steps) {
        gamepad(trigger, step.value);
        const InputHandler& handler = frame();
        EXPECT_EQ(flags(handler, Action::Weld), step.weld) << "value " << step.value;
        EXPECT_EQ(handler.last_input, Binding(trigger));
    }

    // Sticks and connections are not buttons.
    gamepad(trigger, 1.0f);
    frame();
    // Axis and connection events for the same pad neither release Weld nor set last_input.
    app.world().resource<fw::Events<fw::GamepadEvent>>()->send({fw::GamepadAxisChangedEvent{{4}, {}, -1.0f}});
    app.world().resource<fw::Events<fw::GamepadEvent>>()->send(
        {fw::GamepadConnectionEvent{{4}, fw::GamepadConnection::Disconnected}});
    const InputHandler& after = frame();
    EXPECT_EQ(flags(after, Action::Weld), held);
    EXPECT_EQ(after.last_input, std::nullopt);
}

// The devices go keyboard, mouse, gamepad whatever order the events arrived in.
TEST_F(HandleInput, TheLastInputOfAFrameComesFromTheLastDeviceHandled) {
    key(KeyCode::Escape, Pressed);
    click(mouse(MouseButtonKind::Left), Pressed);
    const InputHandler& key_and_click = frame();
    // Escape and Left arrive in one frame; keys are handled before the mouse, so Left ends as the
    // last input.
    EXPECT_EQ(key_and_click.last_input, Binding(mouse(MouseButtonKind::Left)));
    expect_only(key_and_click,
                {{Action::MenuClick, went_down}, {Action::PickUp, went_down}, {Action::Menu, went_down}});

    // Binding Unweld to a pad makes gamepad buttons recordable; the East press is unbound, yet it
    // still comes after the right click and the A key.
    bind(Action::Unweld, pad(0, GamepadButtonKind::West));
    gamepad(pad(0, GamepadButtonKind::East), 1.0f);
    click(mouse(MouseButtonKind::Right), Pressed);
    key(KeyCode::A, Pressed);
    EXPECT_EQ(frame().last_input, Binding(pad(0, GamepadButtonKind::East)));

    click(mouse(MouseButtonKind::Right), Released);
    // No gamepad event comes now, so the right release, handled after the A key, is the last
    // input.
    key(KeyCode::A, Pressed);
    EXPECT_EQ(frame().last_input, Binding(mouse(MouseButtonKind::Right)));
}

TEST_F(HandleInput, ActionsSharingAKeyAlwaysAgree) {
    bind(Action::Unweld, KeyboardBinding{KeyCode::Z});
    bind(Action::WeldAll, KeyboardBinding{KeyCode::Z});
    const std::optional<ButtonState> events[] = {Pressed, std::nullopt, Released, Pressed, std::nullopt};
    for (const std::optional<ButtonState> event : events) {
        if (event) key(KeyCode::Z, *event);
        const InputHandler& handler = frame();
        EXPECT_EQ(flags(handler, Action::Unweld), flags(handler, Action::WeldAll));
    }
    // Z was pressed again after its release and not released since, so both actions end held.
    EXPECT_EQ(flags(*app.world().resource<InputHandler>(), Action::WeldAll), held);
}

// Rebinding leaves `pressed` alone: only a release of the new input lets go.
TEST_F(HandleInput, AnActionReboundWhileHeldStaysPressedUntilItsNewInputIsReleased) {
    key(KeyCode::Space, Pressed);
    frame();
    bind(Action::NextLevel, KeyboardBinding{KeyCode::X});
    // Space is no longer bound, so its release changes nothing.
    key(KeyCode::Space, Released);
    EXPECT_EQ(flags(frame(), Action::NextLevel), held);
    // X was never pressed here, yet its release raises came_up and clears pressed.
    key(KeyCode::X, Released);
    EXPECT_EQ(flags(frame(), Action::NextLevel), came_up);
}

TEST(Binding, EqualityComparesTheNumbersOnlyWhereTheyMeanSomething) {
    struct Case {
        Binding a;
        Binding b;
        bool equal;
    };
    // Mouse numbers count only for Other buttons, and gamepad numbers only for Other, while the
    // pad id always counts; bindings of different devices are never equal.
    const Case cases[] = {
        {KeyboardBinding{KeyCode::Space}, KeyboardBinding{KeyCode::Space}, true},
        {KeyboardBinding{KeyCode::Space}, KeyboardBinding{KeyCode::Escape}, false},
        {mouse(MouseButtonKind::Left, 0), mouse(MouseButtonKind::Left, 3), true},
        {mouse(MouseButtonKind::Other, 4), mouse(MouseButtonKind::Other, 5), false},
        {mouse(MouseButtonKind::Other, 5), mouse(MouseButtonKind::Other, 5), true},
        {pad(1, GamepadButtonKind::South), pad(1, GamepadButtonKind::South), true},
        {pad(1, GamepadButtonKind::South), pad(2, GamepadButtonKind::South), false},
        {pad(1, GamepadButtonKind::South), pad(1, GamepadButtonKind::North), false},
        {pad(1, GamepadButtonKind::Other, 7), pad(1, GamepadButtonKind::Other, 8), false},
        {pad(1, GamepadButtonKind::Start, 7), pad(1, GamepadButtonKind::Start, 8), true},
        // Same numbers, different devices.
        {KeyboardBinding{KeyCode::Key1}, mouse(MouseButtonKind::Left), false},
        {mouse(MouseButtonKind::Left), pad(0, GamepadButtonKind::South), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << describe_binding(c.a) << " vs " << describe_binding(c.b);
        // Checked both ways, so the comparison must be symmetric.
        EXPECT_EQ(c.b == c.a, c.equal);
    }
}

TEST(InputMap, StartsWithTheDefaultBindings) {
    const InputMap map;
    // Listed in Action order: MenuClick, PickUp, Weld, NextLevel, Unweld, WeldAll, Menu.
    const Binding expected[] = {
        mouse(MouseButtonKind::Left),     mouse(MouseButtonKind::Left), mouse(MouseButtonKind::Right),
        KeyboardBinding{KeyCode::Space},  KeyboardBinding{KeyCode::Z},  KeyboardBinding{KeyCode::W},
        KeyboardBinding{KeyCode::Escape},
    };
    for (std::size_t i = 0; i < action_count; ++i) EXPECT_EQ(map.bindings[i], expected[i]) << i;
}

TEST(TextForms, NameEveryActionAndEveryKindOfBinding) {
    const char* const names[] = {"MenuClick", "PickUp", "Weld", "NextLevel", "Unweld", "WeldAll", "Menu"};
    for (std::size_t i = 0; i < action_count; ++i) EXPECT_EQ(action_name(static_cast<Action>(i)), names[i]);

    struct Case {
        Binding binding;
        std::string text;
    };
    // A gamepad binding prints its id in full, here the largest 64-bit value, and an Other button
    // carries its number in parentheses.
    const Case cases[] = {
        {KeyboardBinding{KeyCode::Space}, "Space"},
        {KeyboardBinding{KeyCode::Key1}, "Key1"},
        {KeyboardBinding{KeyCode::Cut}, "Cut"},
        {mouse(MouseButtonKind::Left), "Left mouse"},
        {mouse(MouseButtonKind::Right), "Right mouse"},
        {mouse(MouseButtonKind::Middle), "Middle mouse"},
        {mouse(MouseButtonKind::Other, 4), "Other(4) mouse"},
        {pad(2, GamepadButtonKind::South), "GamepadButton { gamepad: 2, button_type: South }"},
        {pad(18446744073709551615u, GamepadButtonKind::Other, 7),
         "GamepadButton { gamepad: 18446744073709551615, button_type: Other(7) }"},
    };
    for (const Case& c : cases) EXPECT_EQ(describe_binding(c.binding), c.text);
}

}  // namespace

}  // namespace engine::input_handler
