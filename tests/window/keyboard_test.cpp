/*
 * Pushes synthetic SDL key events into a window app and reads what the framework makes of them
 * from an inbox of KeyboardInput. The table pairs each SDL keycode that has a framework key code
 * with the number that code casts to and the name key_name gives it, and several SDL keys share
 * one code. Each test pushes a batch, steps, takes the inbox and matches what arrived in push
 * order: every table key with its code, every other key with none, and a repeat and releases as
 * they came.
 */
#include "framework/input/keyboard.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "tests/window/sdl_app.hpp"
#include "tests/window/sdl_events.hpp"

namespace fw::window_test {

namespace {

// The number is the KeyCode cast to uint32, and the name is key_name's text for it.
struct MappedKey {
    SDL_Keycode key;
    std::uint32_t code;
    std::string_view name;
};

// Every SDL key with a code. Compose, AbntC2, Ax, NavigateForward, NavigateBackward,
// Unlabeled and Wake have no SDL key.
const MappedKey mapped_keys[] = {
    {SDLK_1, 0, "Key1"},
    {SDLK_2, 1, "Key2"},
    {SDLK_3, 2, "Key3"},
    {SDLK_4, 3, "Key4"},
    {SDLK_5, 4, "Key5"},
    {SDLK_6, 5, "Key6"},
    {SDLK_7, 6, "Key7"},
    {SDLK_8, 7, "Key8"},
    {SDLK_9, 8, "Key9"},
    {SDLK_0, 9, "Key0"},
    {SDLK_a, 10, "A"},
    {SDLK_b, 11, "B"},
    {SDLK_c, 12, "C"},
    {SDLK_d, 13, "D"},
    {SDLK_e, 14, "E"},
    {SDLK_f, 15, "F"},
    {SDLK_g, 16, "G"},
    {SDLK_h, 17, "H"},
    {SDLK_i, 18, "I"},
    {SDLK_j, 19, "J"},
    {SDLK_k, 20, "K"},
    {SDLK_l, 21, "L"},
    {SDLK_m, 22, "M"},
    {SDLK_n, 23, "N"},
    {SDLK_o, 24, "O"},
    {SDLK_p, 25, "P"},
    {SDLK_q, 26, "Q"},
    {SDLK_r, 27, "R"},
    {SDLK_s, 28, "S"},
    {SDLK_t, 29, "T"},
    {SDLK_u, 30, "U"},
    {SDLK_v, 31, "V"},
    {SDLK_w, 32, "W"},
    {SDLK_x, 33, "X"},
    {SDLK_y, 34, "Y"},
    {SDLK_z, 35, "Z"},
    {SDLK_ESCAPE, 36, "Escape"},
    {SDLK_F1, 37, "F1"},
    {SDLK_F2, 38, "F2"},
    {SDLK_F3, 39, "F3"},
    {SDLK_F4, 40, "F4"},
    {SDLK_F5, 41, "F5"},
    {SDLK_F6, 42, "F6"},
    {SDLK_F7, 43, "F7"},
    {SDLK_F8, 44, "F8"},
    {SDLK_F9, 45, "F9"},
    {SDLK_F10, 46, "F10"},
    {SDLK_F11, 47, "F11"},
    {SDLK_F12, 48, "F12"},
    {SDLK_F13, 49, "F13"},
    {SDLK_F14, 50, "F14"},
    {SDLK_F15, 51, "F15"},
    {SDLK_F16, 52, "F16"},
    {SDLK_F17, 53, "F17"},
    {SDLK_F18, 54, "F18"},
    {SDLK_F19, 55, "F19"},
    {SDLK_F20, 56, "F20"},
    {SDLK_F21, 57, "F21"},
    {SDLK_F22, 58, "F22"},
    {SDLK_F23, 59, "F23"},
    {SDLK_F24, 60, "F24"},
    {SDLK_PRINTSCREEN, 61, "Snapshot"},
    {SDLK_SCROLLLOCK, 62, "Scroll"},
    {SDLK_PAUSE, 63, "Pause"},
    {SDLK_INSERT, 64, "Insert"},
    {SDLK_HOME, 65, "Home"},
    {SDLK_DELETE, 66, "Delete"},
    {SDLK_END, 67, "End"},
    {SDLK_PAGEDOWN, 68, "PageDown"},
    {SDLK_PAGEUP, 69, "PageUp"},
    {SDLK_LEFT, 70, "Left"},
    {SDLK_UP, 71, "Up"},
    {SDLK_RIGHT, 72, "Right"},
    {SDLK_DOWN, 73, "Down"},
    {SDLK_BACKSPACE, 74, "Back"},
    {SDLK_RETURN, 75, "Return"},
    {SDLK_RETURN2, 75, "Return"},
    {SDLK_SPACE, 76, "Space"},
    {SDLK_CARET, 78, "Caret"},
    {SDLK_NUMLOCKCLEAR, 79, "Numlock"},
    {SDLK_KP_0, 80, "Numpad0"},
    {SDLK_KP_1, 81, "Numpad1"},
    {SDLK_KP_2, 82, "Numpad2"},
    {SDLK_KP_3, 83, "Numpad3"},
    {SDLK_KP_4, 84, "Numpad4"},
    {SDLK_KP_5, 85, "Numpad5"},
    {SDLK_KP_6, 86, "Numpad6"},
    {SDLK_KP_7, 87, "Numpad7"},
    {SDLK_KP_8, 88, "Numpad8"},
    {SDLK_KP_9, 89, "Numpad9"},
    {SDLK_KP_PLUS, 92, "NumpadAdd"},
    {SDLK_QUOTE, 93, "Apostrophe"},
    {SDLK_APPLICATION, 94, "Apps"},
    {SDLK_ASTERISK, 95, "Asterisk"},
    {SDLK_PLUS, 96, "Plus"},
    {SDLK_AT, 97, "At"},
    {SDLK_BACKSLASH, 99, "Backslash"},
    {SDLK_CALCULATOR, 100, "Calculator"},
    {SDLK_CAPSLOCK, 101, "Capital"},
    {SDLK_COLON, 102, "Colon"},
    {SDLK_COMMA, 103, "Comma"},
    {SDLK_KP_PERIOD, 105, "NumpadDecimal"},
    {SDLK_KP_DECIMAL, 105, "NumpadDecimal"},
    {SDLK_KP_DIVIDE, 106, "NumpadDivide"},
    {SDLK_EQUALS, 107, "Equals"},
    {SDLK_BACKQUOTE, 108, "Grave"},
    {SDLK_LALT, 111, "AltLeft"},
    {SDLK_LEFTBRACKET, 112, "BracketLeft"},
    {SDLK_LCTRL, 113, "ControlLeft"},
    {SDLK_LSHIFT, 114, "ShiftLeft"},
    {SDLK_LGUI, 115, "SuperLeft"},
    {SDLK_MAIL, 116, "Mail"},
    {SDLK_MEDIASELECT, 117, "MediaSelect"},
    {SDLK_AUDIOSTOP, 118, "MediaStop"},
    {SDLK_MINUS, 119, "Minus"},
    {SDLK_KP_MULTIPLY, 120, "NumpadMultiply"},
    {SDLK_MUTE, 121, "Mute"},
    {SDLK_AUDIOMUTE, 121, "Mute"},
    {SDLK_COMPUTER, 122, "MyComputer"},
    {SDLK_AUDIONEXT, 125, "NextTrack"},
    {SDLK_KP_COMMA, 127, "NumpadComma"},
    {SDLK_KP_ENTER, 128, "NumpadEnter"},
    {SDLK_KP_EQUALS, 129, "NumpadEquals"},
    {SDLK_KP_EQUALSAS400, 129, "NumpadEquals"},
    {SDLK_LESS, 130, "Oem102"},
    {SDLK_PERIOD, 131, "Period"},
    {SDLK_AUDIOPLAY, 132, "PlayPause"},
    {SDLK_POWER, 133, "Power"},
    {SDLK_AUDIOPREV, 134, "PrevTrack"},
    {SDLK_RALT, 135, "AltRight"},
    {SDLK_RIGHTBRACKET, 136, "BracketRight"},
    {SDLK_RCTRL, 137, "ControlRight"},
    {SDLK_RSHIFT, 138, "ShiftRight"},
    {SDLK_RGUI, 139, "SuperRight"},
    {SDLK_SEMICOLON, 140, "Semicolon"},
    {SDLK_SLASH, 141, "Slash"},
    {SDLK_SLEEP, 142, "Sleep"},
    {SDLK_STOP, 143, "Stop"},
    {SDLK_KP_MINUS, 144, "NumpadSubtract"},
    {SDLK_SYSREQ, 145, "Sysrq"},
    {SDLK_TAB, 146, "Tab"},
    {SDLK_UNDERSCORE, 147, "Underline"},
    {SDLK_VOLUMEDOWN, 149, "VolumeDown"},
    {SDLK_VOLUMEUP, 150, "VolumeUp"},
    {SDLK_AC_BACK, 152, "WebBack"},
    {SDLK_AC_BOOKMARKS, 153, "WebFavorites"},
    {SDLK_AC_FORWARD, 154, "WebForward"},
    {SDLK_AC_HOME, 155, "WebHome"},
    {SDLK_AC_REFRESH, 156, "WebRefresh"},
    {SDLK_AC_SEARCH, 157, "WebSearch"},
    {SDLK_AC_STOP, 158, "WebStop"},
    {SDLK_COPY, 160, "Copy"},
    {SDLK_PASTE, 161, "Paste"},
    {SDLK_CUT, 162, "Cut"},
    {SDL_SCANCODE_TO_KEYCODE(SDL_SCANCODE_INTERNATIONAL1), 90, "AbntC1"},
    {SDL_SCANCODE_TO_KEYCODE(SDL_SCANCODE_INTERNATIONAL2), 109, "Kana"},
    {SDL_SCANCODE_TO_KEYCODE(SDL_SCANCODE_LANG3), 109, "Kana"},
    {SDL_SCANCODE_TO_KEYCODE(SDL_SCANCODE_LANG4), 109, "Kana"},
    {SDL_SCANCODE_TO_KEYCODE(SDL_SCANCODE_INTERNATIONAL3), 159, "Yen"},
    {SDL_SCANCODE_TO_KEYCODE(SDL_SCANCODE_INTERNATIONAL4), 104, "Convert"},
    {SDL_SCANCODE_TO_KEYCODE(SDL_SCANCODE_INTERNATIONAL5), 126, "NoConvert"},
    {SDL_SCANCODE_TO_KEYCODE(SDL_SCANCODE_LANG5), 110, "Kanji"},
    {SDL_SCANCODE_TO_KEYCODE(SDL_SCANCODE_LANG1), 109, "Kana"},
    {SDL_SCANCODE_TO_KEYCODE(SDL_SCANCODE_LANG2), 110, "Kanji"},
    {0xa5, 159, "Yen"},
};

// Each keys() call takes what has arrived since the last one, so a test sees each event once.
class SdlKeyboard : public SdlApp {
protected:
    std::vector<KeyboardInput> keys() { return inbox.take(app); }
    Inbox<KeyboardInput> inbox;
};

TEST_F(SdlKeyboard, EveryMappedKeyArrivesWithItsCodeAndName) {
    // All presses go in before a single step, and the inbox keeps push order, so arrived[i]
    // answers mapped_keys[i].
    for (const MappedKey& mapped : mapped_keys) push(key_event(mapped.key, true));
    step();

    const std::vector<KeyboardInput> arrived = keys();
    // Equal sizes mean no event was dropped or merged, even for two SDL keys that share a code,
    // such as RETURN and RETURN2 at 75.
    ASSERT_EQ(arrived.size(), std::size(mapped_keys));
    std::set<std::uint32_t> codes;
    for (std::size_t i = 0; i < arrived.size(); ++i) {
        const MappedKey& mapped = mapped_keys[i];
        ASSERT_TRUE(arrived[i].key_code.has_value()) << mapped.name;
        // The code is checked as its number, so a key landing on a neighbouring code fails here
        // before the name is compared.
        EXPECT_EQ(static_cast<std::uint32_t>(*arrived[i].key_code), mapped.code) << mapped.name;
        EXPECT_EQ(key_name(*arrived[i].key_code), mapped.name);
        EXPECT_EQ(arrived[i].state, ButtonState::Pressed);
        codes.insert(mapped.code);
    }
    // The set counts each distinct code once. Four SDL keys reach Kana at 109 and two reach
    // NumpadDecimal at 105, so the table has more rows than codes. Matching key_code_count less
    // the seven codes without an SDL key means every other code is reached by some row of the
    // table.
    EXPECT_EQ(codes.size(), key_code_count - 7);
}

// Any other key SDL can send: every character key and every key named by its scancode.
TEST_F(SdlKeyboard, AKeyWithoutACodeArrivesWithNone) {
    // Candidates are the characters 1 to 0x17f plus the keycode of every scancode. The set merges
    // keys met twice, and erasing the table's keys leaves only keys that should have no code; 0xa5
    // lies in that range but is mapped, so it is erased.
    std::set<SDL_Keycode> candidates;
    for (SDL_Keycode character = 1; character < 0x180; ++character) candidates.insert(character);
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
        candidates.insert(SDL_SCANCODE_TO_KEYCODE(static_cast<SDL_Scancode>(scancode)));
    }
    for (const MappedKey& mapped : mapped_keys) candidates.erase(mapped.key);
    // Keys are pushed in the set's ascending order, so `key` below walks beside the inputs that
    // arrived.
    for (const SDL_Keycode key : candidates) push(key_event(key, true));
    step();

    const std::vector<KeyboardInput> arrived = keys();
    ASSERT_EQ(arrived.size(), candidates.size());
    auto key = candidates.begin();
    for (const KeyboardInput& input : arrived) {
        // gtest builds the streamed message only on failure, so key_code is dereferenced only when
        // it holds a value.
        EXPECT_FALSE(input.key_code.has_value()) << "SDL key " << *key << " has code " << key_name(*input.key_code);
        ++key;
    }
}

// The first press is read only after the frame that follows its own: an event pumped in a
// frame must last into the next.
TEST_F(SdlKeyboard, RepeatsArriveAsPressesAndReleasesAsReleasesInOrder) {
    push(key_event(SDLK_SPACE, true));
    step();
    // The repeat of a held key must arrive as a second press and must not be dropped.
    push(key_event(SDLK_SPACE, true, true));
    push(key_event(SDLK_SPACE, false));
    // A release of SDLK_UNKNOWN still arrives, as a release with no code.
    push(key_event(SDLK_UNKNOWN, false));
    step();

    const std::vector<KeyboardInput> arrived = keys();
    ASSERT_EQ(arrived.size(), 4u);
    // This is an optional, so each EXPECT_EQ compares like with like against key_code.
    const std::optional<KeyCode> space = KeyCode::Space;
    EXPECT_EQ(arrived[0].key_code, space);
    EXPECT_EQ(arrived[0].state, ButtonState::Pressed);
    EXPECT_EQ(arrived[1].key_code, space);
    EXPECT_EQ(arrived[1].state, ButtonState::Pressed);
    EXPECT_EQ(arrived[2].key_code, space);
    EXPECT_EQ(arrived[2].state, ButtonState::Released);
    EXPECT_FALSE(arrived[3].key_code.has_value());
    EXPECT_EQ(arrived[3].state, ButtonState::Released);
}

}  // namespace

}  // namespace fw::window_test
