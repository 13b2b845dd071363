/*
 * Tests the controls menu: picking an action's line, binding it to the next key or mouse button,
 * the waiting prompt, and the Save and Exit and Exit without Saving lines. The fixture opens the
 * menu from the main menu. Each test then drives clicks and key presses frame by frame, reading
 * the menu's text lines, the InputMap resource, the binds file and standard output.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/save.hpp"
#include "tests/game/menu_app.hpp"

namespace menu::test {

namespace {

using engine::input_handler::Binding;
using engine::input_handler::InputMap;
using engine::input_handler::KeyboardBinding;
using engine::input_handler::MouseBinding;
using fw::ButtonState;
using fw::KeyCode;
using fw::MouseButtonKind;

// This text replaces the picked line while the menu waits for a button.
const std::string waiting = "Press the button you want to bind\n";

// The height of line `i` of the nine lines of the controls menu.
constexpr float line_y(int i) { return 120.0f - 30.0f * static_cast<float>(i); }

// The default bindings' lines.
std::vector<std::string> default_lines() {
    return {"MenuClick = Left mouse\n", "PickUp = Left mouse\n", "Weld = Right mouse\n",
            "NextLevel = Space\n",      "Unweld = Z\n",          "WeldAll = W\n",
            "Menu = Escape\n",          "Exit without Saving\n", "Save and Exit\n"};
}

// The controls menu, opened from the main menu, its lines written.
class ControlsMenu : public ::testing::Test {
protected:
    ControlsMenu() {
        game.frame();
        // -25 is the third row of the main menu. The extra frame after the choice writes the
        // menu's lines.
        game.choose(25.0f - 50.0f);  // "Controls"
        game.frame();
    }

    std::vector<std::string> lines() { return game.lines<ControlMenu>(); }
    // The bindings are indexed in the same order as the first seven lines of the menu.
    Binding binding(std::size_t action) { return game.map().bindings[action]; }

    WorkingDirectory dir;
    MenuGame game;
};

TEST_F(ControlsMenu, RebindsThePickedActionToTheNextKey) {
    ASSERT_EQ(game.current(), MenuKind::Control);
    EXPECT_EQ(lines(), default_lines());

    game.click_at(line_y(4));
    // In the frame of the picking click the line still shows the old binding.
    EXPECT_EQ(lines()[4], "Unweld = Z\n") << "the releasing click only picks";
    game.frames(3);
    EXPECT_EQ(lines()[4], waiting);
    EXPECT_EQ(binding(4), Binding{KeyboardBinding{KeyCode::Z}});

    // The rebind is taken at the press, but the line shows it only in the frame after the release.
    game.key(KeyCode::X, ButtonState::Pressed);
    game.frame();
    EXPECT_EQ(binding(4), Binding{KeyboardBinding{KeyCode::X}}) << "taken at the press";
    game.key(KeyCode::X, ButtonState::Released);
    game.frame();
    std::vector<std::string> expected = default_lines();
    expected[4] = "Unweld = X\n";
    EXPECT_EQ(lines(), expected);
    game.frames(2);
    EXPECT_EQ(lines(), expected) << "no longer waiting";
}

TEST_F(ControlsMenu, WaitsThroughInputsThatNoBindingRecords) {
    game.click_at(line_y(3));
    // The middle button and a gamepad button are not recorded by any binding, so the menu keeps
    // waiting and NextLevel stays on Space.
    game.mouse_button(MouseButtonKind::Middle, ButtonState::Pressed);
    game.app.world().resource<fw::Events<fw::GamepadEvent>>()->send(
        {fw::GamepadButtonChangedEvent{{0}, {fw::GamepadButtonKind::South, 0}, 1.0f}});
    game.frames(2);
    EXPECT_EQ(lines()[3], waiting);
    EXPECT_EQ(binding(3), Binding{KeyboardBinding{KeyCode::Space}});

    game.mouse_button(MouseButtonKind::Right, ButtonState::Pressed);
    game.frame();
    EXPECT_EQ(binding(3), (Binding{MouseBinding{{MouseButtonKind::Right, 0}}}));
    game.frame();
    EXPECT_EQ(lines()[3], "NextLevel = Right mouse\n");
}

TEST_F(ControlsMenu, AClickOnSaveAndExitBindsAtThePressAndSavesAtTheRelease) {
    game.click_at(line_y(2));
    game.frame();
    game.cursor_at(line_y(8));
    // This press is the button the menu is waiting for, so it binds Weld to the left button before
    // Save and Exit is picked.
    game.left(ButtonState::Pressed);
    game.frame();
    EXPECT_EQ(binding(2), (Binding{MouseBinding{{MouseButtonKind::Left, 0}}}));
    EXPECT_TRUE(dir.listing().empty());
    game.left(ButtonState::Released);
    game.frame();
    EXPECT_EQ(game.current(), MenuKind::Control) << "picked now, carried out in the next frame";
    game.frame();
    EXPECT_EQ(game.current(), MenuKind::Pause);

    const Bytes saved = WorkingDirectory::read("binds.sav");
    // The size and two bytes are checked directly. The read-back then shows that the whole file
    // matches the map.
    ASSERT_EQ(saved.size(), 112u);
    EXPECT_EQ(saved[32], 0) << "Weld on the left button";
    EXPECT_EQ(saved[40], 21);
    InputMap read_back;
    save::read_binds_file(read_back);
    EXPECT_EQ(read_back.bindings, game.map().bindings);

    game.frame();
    EXPECT_EQ(game.count<PauseMenu>(), 2u);
    EXPECT_EQ(game.count<ControlMenu>(), 0u);
    // Opened again, the menu shows the bindings and waits for a pick.
    game.choose(-25.0f);
    game.frames(3);
    ASSERT_EQ(game.current(), MenuKind::Control);
    std::vector<std::string> expected = default_lines();
    expected[2] = "Weld = Left mouse\n";
    EXPECT_EQ(lines(), expected);
}

TEST_F(ControlsMenu, ExitWithoutSavingGoesBackToTheSavedBindings) {
    // The default bindings are saved first, so Exit without Saving has a file to go back to.
    save::save_binds(InputMap{});
    game.click_at(line_y(5));
    game.frame();
    game.key(KeyCode::Q, ButtonState::Pressed);
    game.frame();
    ASSERT_EQ(binding(5), Binding{KeyboardBinding{KeyCode::Q}});

    // All loads are let finish before the capture starts, so no late report of a failed load falls
    // into it.
    game.settle_assets();
    testing::internal::CaptureStdout();
    game.click_at(line_y(7));
    game.frame();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(game.map().bindings, InputMap{}.bindings);
    EXPECT_EQ(game.current(), MenuKind::Pause);
}

TEST_F(ControlsMenu, ExitWithoutSavingKeepsTheChangesWhenNothingWasSaved) {
    game.click_at(line_y(4));
    game.frame();
    game.key(KeyCode::X, ButtonState::Pressed);
    game.frame();
    game.key(KeyCode::X, ButtonState::Released);

    game.settle_assets();
    testing::internal::CaptureStdout();
    game.click_at(line_y(7));
    game.frame();
    // There is no binds file to load, so the failure is printed and the unsaved change to X stays.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "failed to load binds\n");
    EXPECT_EQ(binding(4), Binding{KeyboardBinding{KeyCode::X}});
    EXPECT_EQ(game.current(), MenuKind::Pause);
    EXPECT_TRUE(dir.listing().empty());
}

TEST_F(ControlsMenu, AReleaseAboveOrBelowTheLinesPicksNothing) {
    // 135.1 and 200 lie above the lines, and -135 and -300 at or below their lower edge.
    for (const float y : {135.1f, 200.0f, -135.0f, -300.0f}) {
        game.click_at(y);
        game.frames(2);
        EXPECT_EQ(lines(), default_lines()) << "y = " << y;
    }
    game.click_at(line_y(8));
    game.frame();
    EXPECT_EQ(game.current(), MenuKind::Pause);
}

}  // namespace

}  // namespace menu::test
