/*
 * Checks that mouse and gamepad buttons compare by type, and by number only when the type is
 * Other, in both orders. It also checks that adding InputPlugin twice still gives the keyboard,
 * mouse and gamepad event queues their usual lifetime. unread counts the events a reader sees in a
 * queue, which shows whether an event sent between frames survives one more update and is gone
 * after the next.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "framework/app/app.hpp"
#include "framework/input/gamepad.hpp"
#include "framework/input/input_plugin.hpp"
#include "framework/input/keyboard.hpp"
#include "framework/input/mouse.hpp"

namespace fw::input_buttons_test {

using Kind = MouseButtonKind;
using PadKind = GamepadButtonKind;

// The number tells buttons apart only for Other.
TEST(MouseButton, ComparesTheNumberOnlyForOther) {
    struct Case {
        MouseButton a;
        MouseButton b;
        bool equal;
    };
    const Case cases[] = {
        {{Kind::Left, 0}, {Kind::Left, 0}, true},     {{Kind::Left, 0}, {Kind::Left, 7}, true},
        {{Kind::Middle, 2}, {Kind::Middle, 9}, true}, {{Kind::Left, 0}, {Kind::Right, 0}, false},
        {{Kind::Other, 5}, {Kind::Other, 5}, true},   {{Kind::Other, 4}, {Kind::Other, 5}, false},
        {{Kind::Other, 0}, {Kind::Left, 0}, false},
    };
    for (const Case& c : cases) {
        // Checked both ways so equality is symmetric; on failure the message names each side's
        // type and number.
        EXPECT_EQ(c.a == c.b, c.equal) << int(c.a.kind) << "/" << c.a.number << " vs " << int(c.b.kind) << "/"
                                       << c.b.number;
        EXPECT_EQ(c.b == c.a, c.equal);
    }
}

TEST(GamepadButton, ComparesTheNumberOnlyForOther) {
    struct Case {
        GamepadButton a;
        GamepadButton b;
        bool equal;
    };
    const Case cases[] = {
        {{PadKind::South, 0}, {PadKind::South, 3}, true},
        {{PadKind::South, 0}, {PadKind::East, 0}, false},
        {{PadKind::Other, 7}, {PadKind::Other, 7}, true},
        {{PadKind::Other, 7}, {PadKind::Other, 8}, false},
        {{PadKind::Other, 0}, {PadKind::South, 0}, false},
        {{PadKind::LeftTrigger2, 1}, {PadKind::LeftTrigger2, 2}, true},
    };
    for (const Case& c : cases) {
        // Type and number are printed through int so they show as numbers in the message.
        EXPECT_EQ(c.a == c.b, c.equal) << int(c.a.kind) << "/" << int(c.a.number) << " vs " << int(c.b.kind) << "/"
                                       << int(c.b.number);
        EXPECT_EQ(c.b == c.a, c.equal);
    }
}

template <class E>
std::size_t unread(App& app, std::size_t& position) {
    EventReader<E> reader(*app.world().resource<Events<E>>(), position);
    const std::size_t count = reader.size();
    position = 0;
    return count;
}

// A backend adds the plugin again: the events must still last two frames, not one.
TEST(InputPlugin, RegistersTheThreeEventsOnceHoweverOftenItIsAdded) {
    App app;
    app.add_plugins(InputPlugin{}, InputPlugin{});
    // A first frame runs before anything is sent, so the events below are sent between two
    // updates.
    app.update(seconds(0.016));
    app.world().resource<Events<KeyboardInput>>()->send({KeyCode::Space, ButtonState::Pressed});
    app.world().resource<Events<MouseButtonInput>>()->send({{Kind::Left, 0}, ButtonState::Released});
    app.world().resource<Events<GamepadEvent>>()->send({GamepadConnectionEvent{Gamepad{3}}});

    std::size_t position = 0;
    app.update(seconds(0.016));
    // One update after sending, each of the three events is still readable.
    EXPECT_EQ(unread<KeyboardInput>(app, position), 1u);
    EXPECT_EQ(unread<MouseButtonInput>(app, position), 1u);
    EXPECT_EQ(unread<GamepadEvent>(app, position), 1u);
    app.update(seconds(0.016));
    // After a second update none is left: each event lived through one update and no more.
    EXPECT_EQ(unread<KeyboardInput>(app, position), 0u);
    EXPECT_EQ(unread<MouseButtonInput>(app, position), 0u);
    EXPECT_EQ(unread<GamepadEvent>(app, position), 0u);
}

}  // namespace fw::input_buttons_test
