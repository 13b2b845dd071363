// Any bytes as "binds.sav": the reader takes exactly the bindings the file's first 112
// bytes name, or, for a short file or a value outside the numbering, keeps the bindings it
// had and says "failed to load data".
#include <cstddef>
#include <cstdint>
#include <iostream>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <variant>

#include "framework/input/gamepad.hpp"
#include "framework/input/key_code.hpp"
#include "framework/input/mouse.hpp"
#include "fuzz/working_directory.hpp"
#include "src/engine/input_handler.hpp"
#include "src/save.hpp"

namespace {

using engine::input_handler::action_count;
using engine::input_handler::Binding;
using engine::input_handler::GamepadBinding;
using engine::input_handler::InputMap;
using engine::input_handler::KeyboardBinding;
using engine::input_handler::MouseBinding;

constexpr std::size_t record_size = 16;

std::uint64_t little_endian(const std::span<const std::uint8_t> bytes) {
    std::uint64_t value = 0;
    for (std::size_t i = bytes.size(); i-- > 0;) value = value << 8 | bytes[i];
    return value;
}

// The record as the file format reads it, straight from its table; none for a value outside it.
std::optional<Binding> expected_binding(const std::span<const std::uint8_t, record_size> record) {
    const std::uint8_t kind = record[8];
    if (kind <= 19) {
        const std::uint8_t number = kind == 19 ? record[9] : 0;
        return GamepadBinding{{little_endian(record.first(8))}, {static_cast<fw::GamepadButtonKind>(kind), number}};
    }
    if (kind == 20) {
        const std::uint64_t code = little_endian(record.first(4));
        if (code > 162) return std::nullopt;
        return KeyboardBinding{static_cast<fw::KeyCode>(code)};
    }
    if (kind == 21) {
        const std::uint64_t button = little_endian(record.first(2));
        if (button > 3) return std::nullopt;
        const auto number = static_cast<std::uint16_t>(button == 3 ? little_endian(record.subspan(2, 2)) : 0);
        return MouseBinding{{static_cast<fw::MouseButtonKind>(button), number}};
    }
    return std::nullopt;
}

std::optional<InputMap> expected_map(const std::span<const std::uint8_t> file) {
    if (file.size() < record_size * action_count) return std::nullopt;
    InputMap map;
    for (std::size_t i = 0; i < action_count; ++i) {
        const auto binding = expected_binding(file.subspan(i * record_size).first<record_size>());
        if (!binding) return std::nullopt;
        map.bindings[i] = *binding;
    }
    return map;
}

// Whether a binding lies inside the numbering, the numbers of Other buttons included.
bool valid(const Binding& binding) {
    if (const auto* key = std::get_if<KeyboardBinding>(&binding)) {
        return static_cast<std::uint32_t>(key->key_code) < fw::key_code_count;
    }
    if (const auto* mouse = std::get_if<MouseBinding>(&binding)) {
        return mouse->button.kind <= fw::MouseButtonKind::Other &&
               (mouse->button.kind == fw::MouseButtonKind::Other || mouse->button.number == 0);
    }
    const auto& pad = std::get<GamepadBinding>(binding);
    return static_cast<std::uint8_t>(pad.button.kind) < fw::gamepad_button_kind_count &&
           (pad.button.kind == fw::GamepadButtonKind::Other || pad.button.number == 0);
}

// Equal down to the numbers that equality leaves out for buttons other than Other.
bool same(const Binding& a, const Binding& b) {
    if (a != b) return false;
    if (const auto* mouse = std::get_if<MouseBinding>(&a)) {
        return mouse->button.number == std::get<MouseBinding>(b).button.number;
    }
    if (const auto* pad = std::get_if<GamepadBinding>(&a)) {
        return pad->button.number == std::get<GamepadBinding>(b).button.number;
    }
    return true;
}

// Bindings unlike the defaults and unlike most files, so that a partial load shows.
InputMap before() {
    InputMap map;
    map.bindings.fill(GamepadBinding{{0xfeedfacecafe}, {fw::GamepadButtonKind::Other, 201}});
    return map;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::enter_temporary_folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, const std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    fuzz::write_file("binds.sav", file);

    InputMap map = before();
    std::ostringstream printed;
    std::streambuf* const stdout_buffer = std::cout.rdbuf(printed.rdbuf());
    save::read_binds_file(map);
    std::cout.rdbuf(stdout_buffer);

    const std::optional<InputMap> expected = expected_map(file);
    const InputMap& wanted = expected ? *expected : before();
    for (std::size_t i = 0; i < action_count; ++i) {
        if (!valid(map.bindings[i])) fuzz::broken("a binding outside the numbering was taken");
        if (!same(map.bindings[i], wanted.bindings[i])) fuzz::broken("the bindings differ from the file's");
        // Every binding has a text form in the controls menu.
        if (engine::input_handler::describe_binding(map.bindings[i]).empty()) fuzz::broken("a binding without a name");
    }
    if (printed.str() != (expected ? "" : "failed to load data\n")) fuzz::broken("the wrong message");
    return 0;
}
