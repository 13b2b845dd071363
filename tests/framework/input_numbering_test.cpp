/*
 * Pins the numbering of key codes and gamepad button types to their names. Fixed numbers must map
 * to fixed names, and all 163 key codes must have distinct non-empty names. Asking for the name of
 * the first number past either range must stop the program with a message giving that number.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "framework/input/gamepad.hpp"
#include "framework/input/key_code.hpp"

namespace fw::input_numbering_test {

// A number paired with the name it must carry.
struct Numbered {
    std::uint32_t number;
    std::string_view name;
};

// The numbers are stored in saved bindings, so each must keep its name.
TEST(KeyCode, NumbersCarryTheirNames) {
    constexpr Numbered keys[] = {
        {0, "Key1"},     {8, "Key9"},    {9, "Key0"},        {10, "A"},      {32, "W"},
        {35, "Z"},       {36, "Escape"}, {37, "F1"},         {60, "F24"},    {61, "Snapshot"},
        {74, "Back"},    {76, "Space"},  {80, "Numpad0"},    {90, "AbntC1"}, {111, "AltLeft"},
        {130, "Oem102"}, {146, "Tab"},   {147, "Underline"}, {159, "Yen"},   {162, "Cut"},
    };
    for (const Numbered& key : keys) {
        // The code is built from the bare number, so renumbering the enum fails this even if every
        // enumerator keeps its own name.
        EXPECT_EQ(key_name(static_cast<KeyCode>(key.number)), key.name) << "key code " << key.number;
    }
    EXPECT_EQ(static_cast<std::uint32_t>(KeyCode::Space), 76u);
    EXPECT_EQ(static_cast<std::uint32_t>(KeyCode::Cut), 162u);
}

TEST(KeyCode, HasOneDistinctNameForEachOfTheCodes) {
    EXPECT_EQ(key_code_count, 163u);
    std::set<std::string_view> names;
    // Every code below key_code_count is named, and a set as large as the count shows no two codes
    // share a name.
    for (std::uint32_t code = 0; code < key_code_count; ++code) {
        const std::string_view name = key_name(static_cast<KeyCode>(code));
        EXPECT_FALSE(name.empty()) << "key code " << code;
        names.insert(name);
    }
    EXPECT_EQ(names.size(), key_code_count);
}

TEST(KeyCodeDeathTest, NameOfACodeOutsideTheNumberingStops) {
    // 163 is the first number past the last code, Cut at 162.
    EXPECT_DEATH(key_name(static_cast<KeyCode>(163)), "key code 163 is outside the numbering");
}

TEST(GamepadButtonKind, NumbersCarryTheirNames) {
    constexpr std::string_view names[] = {
        "South",        "East",         "North",         "West",     "C",         "Z",     "LeftTrigger",
        "LeftTrigger2", "RightTrigger", "RightTrigger2", "Select",   "Start",     "Mode",  "LeftThumb",
        "RightThumb",   "DPadUp",       "DPadDown",      "DPadLeft", "DPadRight", "Other",
    };
    // Checked at compile time: the list has one name per type, so it must grow with the enum.
    static_assert(std::size(names) == gamepad_button_kind_count);
    for (std::uint8_t kind = 0; kind < gamepad_button_kind_count; ++kind) {
        EXPECT_EQ(gamepad_button_name(static_cast<GamepadButtonKind>(kind)), names[kind]) << "type " << int{kind};
    }
    EXPECT_EQ(static_cast<int>(GamepadButtonKind::Other), 19);
}

TEST(GamepadButtonKindDeathTest, NameOfATypeOutsideTheNumberingStops) {
    // 20 is one past Other, the last type at 19.
    EXPECT_DEATH(gamepad_button_name(static_cast<GamepadButtonKind>(20)), "gamepad button type 20 is outside");
}

}  // namespace fw::input_numbering_test
