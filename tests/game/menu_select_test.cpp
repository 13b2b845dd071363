/*
 * Tests menu_row_at, which turns a height in the menu into a line index, and the text_select
 * system. text_select clicks when the hovered line changes, colours that line by the state of the
 * left button, sets the cursor icon and remembers the last line even while no text exists. The
 * TextSelect fixture builds an App with window, input and engine plugins, the sound event, an
 * input map and only text_select in Update. Each test spawns menu text, places the cursor through
 * frame_at, runs one frame and reads back the section colours and the sounds sent.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "framework/render/color.hpp"
#include "src/menu/menu_row.hpp"
#include "src/menu/text_select.hpp"
#include "tests/game/menu_app.hpp"

namespace menu::test {

namespace {

using interactable::SoundEvent;
using Sounds = std::vector<SoundEvent>;

TEST(MenuRowAt, FindsTheLineFromTheHeightAlone) {
    struct Case {
        float line_height;
        std::size_t lines;
        float y;
        std::optional<std::size_t> row;
    };
    const float huge = std::numeric_limits<float>::max();
    const Case cases[] = {
        // The main and pause menus: four lines of 50.
        {50, 4, 100, 0},
        {50, 4, 60, 0},
        {50, 4, 50.001f, 0},
        {50, 4, 50, 1},
        {50, 4, 0.001f, 1},
        {50, 4, 0, 2},
        {50, 4, -50, 3},
        {50, 4, -99, 3},
        {50, 4, -100, std::nullopt},
        {50, 4, 100.5f, std::nullopt},
        {50, 4, -huge, std::nullopt},
        {50, 4, huge, std::nullopt},
        // The controls menu: nine lines of 30.
        {30, 9, 135, 0},
        {30, 9, 105, 1},
        {30, 9, 0, 4},
        {30, 9, -134.9f, 8},
        {30, 9, -135, std::nullopt},
        {30, 9, 135.1f, std::nullopt},
    };
    for (const Case& c : cases) {
        // The arguments go height, y, line count, which is not the order of the Case fields.
        EXPECT_EQ(menu_row_at(c.line_height, c.y, c.lines), c.row)
            << c.lines << " lines of " << c.line_height << " at y = " << c.y;
    }
}

const fw::Color black = fw::black;

// `text_select` alone over one four-line text of size 50, as the main menu has.
class TextSelect : public ::testing::Test {
protected:
    TextSelect() {
        app.add_plugins(fw::WindowPlugin("Select test"), fw::InputPlugin{}, engine::EnginePlugin{});
        app.add_event<interactable::SoundEvent>();
        app.insert_resource(engine::input_handler::InputMap{});
        app.add_systems(fw::Update, text_select);
        app.world().spawn(fw::Camera2d{});
    }

    fw::Entity spawn_text() {
        fw::Text text;
        // Four sections of size 50, so the rows match the first block of the table above.
        for (int i = 0; i < 4; ++i) text.sections.push_back({.value = "line\n", .font_size = 50, .color = black});
        return app.world().spawn(std::move(text), menu::TextSelect{});
    }

    // Heights are measured up from the window's centre, taken at (640, 360), while window
    // positions grow downward. For y = 25 the cursor sits at (640, 335).
    void cursor_at(float y) {
        fw::Query<fw::Window, fw::With<fw::PrimaryWindow>>(app.world()).single().cursor_position =
            glm::dvec2(640.0, 360.0 - y);
    }
    void left(fw::ButtonState state) {
        app.world().resource<fw::Events<fw::MouseButtonInput>>()->send({{fw::MouseButtonKind::Left, 0}, state});
    }
    // Runs a frame with the cursor at height `y` and gives the line colours it left.
    std::vector<fw::Color> frame_at(float y) {
        cursor_at(y);
        app.update(fw::seconds(0.016));
        std::vector<fw::Color> colours;
        for (const fw::Text& text : fw::Query<const fw::Text, fw::With<menu::TextSelect>>(app.world())) {
            for (const fw::TextSection& section : text.sections) colours.push_back(section.color);
        }
        return colours;
    }
    // Gives the sounds sent since the previous call. Tests also call it alone to drop sounds they
    // do not check.
    Sounds sounds() { return inbox.take(app); }
    fw::CursorIcon icon() { return app.world().resource<engine::Mouse>()->icon; }

    fw::App app;
    Inbox<SoundEvent> inbox;
};

TEST_F(TextSelect, ClicksOnlyWhenTheHoveredLineChanges) {
    spawn_text();
    struct Step {
        float y;
        Sounds sounds;
    };
    const Step steps[] = {
        {25, {SoundEvent::ClickSound}},  // from no line onto line 1
        {30, {}},
        {-25, {SoundEvent::ClickSound}},  // line 2
        {-1, {}},
        {-49, {}},
        {150, {SoundEvent::ClickSound}},  // off the menu
        {200, {}},
    };
    for (const Step& step : steps) {
        frame_at(step.y);
        EXPECT_EQ(sounds(), step.sounds) << "y = " << step.y;
    }
}

TEST_F(TextSelect, ColoursTheHoveredLineByTheStateOfTheClick) {
    spawn_text();
    const fw::Color cyan{0, 1, 1, 1}, blue{0, 0, 1, 1}, purple{0.5f, 0, 0.5f, 1};
    EXPECT_EQ(frame_at(25), (std::vector<fw::Color>{black, cyan, black, black}));
    EXPECT_EQ(icon(), fw::CursorIcon::Pointer);
    EXPECT_EQ(frame_at(-25), (std::vector<fw::Color>{black, black, cyan, black})) << "the old line goes back to black";
    sounds();

    // A press that began off the menu shows blue once the cursor reaches a line.
    left(fw::ButtonState::Pressed);
    EXPECT_EQ(frame_at(300), (std::vector<fw::Color>(4, black)));
    EXPECT_EQ(icon(), fw::CursorIcon::Default);
    // Drops the click from leaving the menu.
    sounds();
    EXPECT_EQ(frame_at(25), (std::vector<fw::Color>{black, blue, black, black}));
    EXPECT_EQ(frame_at(25), (std::vector<fw::Color>{black, blue, black, black})) << "held";
    EXPECT_EQ(sounds(), Sounds{SoundEvent::ClickSound});

    // The release flashes purple for its one frame and sounds.
    left(fw::ButtonState::Released);
    EXPECT_EQ(frame_at(25), (std::vector<fw::Color>{black, purple, black, black}));
    EXPECT_EQ(sounds(), Sounds{SoundEvent::UnweldSound});
    EXPECT_EQ(frame_at(25), (std::vector<fw::Color>{black, cyan, black, black}));
    EXPECT_EQ(sounds(), Sounds{});

    // A release off every line sounds nothing and colours nothing.
    left(fw::ButtonState::Pressed);
    frame_at(-150);
    sounds();
    left(fw::ButtonState::Released);
    EXPECT_EQ(frame_at(-150), (std::vector<fw::Color>(4, black)));
    EXPECT_EQ(sounds(), Sounds{});
    EXPECT_EQ(icon(), fw::CursorIcon::Default);
}

// The remembered line outlives the text: a new menu under the same line does not click.
TEST_F(TextSelect, RemembersTheLineWhileNoMenuIsOpen) {
    const fw::Entity first = spawn_text();
    frame_at(75);
    sounds();
    app.world().despawn(first);
    // Set by hand to see whether a frame without text touches the icon.
    app.world().resource<engine::Mouse>()->icon = fw::CursorIcon::Grabbing;
    // With no text in the world, no colours come back.
    EXPECT_TRUE(frame_at(-25).empty());
    EXPECT_EQ(sounds(), Sounds{}) << "no text, no sound";
    EXPECT_EQ(icon(), fw::CursorIcon::Grabbing) << "no text, the cursor is left alone";

    const fw::Entity second = spawn_text();
    frame_at(75);
    EXPECT_EQ(sounds(), Sounds{}) << "the same line as before";
    app.world().despawn(second);
    spawn_text();
    frame_at(-25);
    EXPECT_EQ(sounds(), Sounds{SoundEvent::ClickSound});
}

}  // namespace

}  // namespace menu::test
