#include "src/save.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <span>
#include <string>
#include <variant>

namespace save {

namespace {

using engine::input_handler::action_count;
using engine::input_handler::Binding;
using engine::input_handler::GamepadBinding;
using engine::input_handler::InputMap;
using engine::input_handler::KeyboardBinding;
using engine::input_handler::MouseBinding;

constexpr const char* binds_path = "binds.sav";
constexpr const char* progress_path = "progress.sav";

constexpr std::size_t record_size = 16;
constexpr std::size_t binds_size = record_size * action_count;
// Byte 8 of a record: a gamepad button type (0 to 19), or one of these two.
constexpr std::size_t kind_byte = 8;
constexpr std::uint8_t keyboard_kind = 20;
constexpr std::uint8_t mouse_kind = 21;
// Byte 9 of a gamepad record: the number of an Other button.
constexpr std::size_t gamepad_number_byte = 9;

// The furthest scene that the progress file names.
constexpr std::uint8_t last_saved_scene = 25;

using Record = std::array<std::uint8_t, record_size>;

template <class T>
void put_little_endian(Record& record, const std::size_t at, const T value) {
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        record[at + i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(value) >> (8 * i));
    }
}

template <class T>
T get_little_endian(std::span<const std::uint8_t, record_size> record, const std::size_t at) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) value |= std::uint64_t{record[at + i]} << (8 * i);
    return static_cast<T>(value);
}

// Reserved bytes are written as zeros.
Record encode(const Binding& binding) {
    Record record{};
    if (const auto* key = std::get_if<KeyboardBinding>(&binding)) {
        put_little_endian(record, 0, static_cast<std::uint32_t>(key->key_code));
        record[kind_byte] = keyboard_kind;
    } else if (const auto* mouse = std::get_if<MouseBinding>(&binding)) {
        put_little_endian(record, 0, static_cast<std::uint16_t>(mouse->button.kind));
        if (mouse->button.kind == fw::MouseButtonKind::Other) put_little_endian(record, 2, mouse->button.number);
        record[kind_byte] = mouse_kind;
    } else {
        const auto& pad = std::get<GamepadBinding>(binding);
        put_little_endian(record, 0, pad.gamepad.id);
        record[kind_byte] = static_cast<std::uint8_t>(pad.button.kind);
        if (pad.button.kind == fw::GamepadButtonKind::Other) record[gamepad_number_byte] = pad.button.number;
    }
    return record;
}

// None for a record outside the numbering, which no text form could name.
std::optional<Binding> decode(std::span<const std::uint8_t, record_size> record) {
    const std::uint8_t kind = record[kind_byte];
    if (kind < fw::gamepad_button_kind_count) {
        const auto type = static_cast<fw::GamepadButtonKind>(kind);
        const std::uint8_t number = type == fw::GamepadButtonKind::Other ? record[gamepad_number_byte] : 0;
        return GamepadBinding{{get_little_endian<std::uint64_t>(record, 0)}, {type, number}};
    }
    if (kind == keyboard_kind) {
        const auto code = get_little_endian<std::uint32_t>(record, 0);
        if (code >= fw::key_code_count) return std::nullopt;
        return KeyboardBinding{static_cast<fw::KeyCode>(code)};
    }
    if (kind == mouse_kind) {
        const auto button = get_little_endian<std::uint16_t>(record, 0);
        if (button > static_cast<std::uint16_t>(fw::MouseButtonKind::Other)) return std::nullopt;
        const auto button_kind = static_cast<fw::MouseButtonKind>(button);
        const std::uint16_t number =
            button_kind == fw::MouseButtonKind::Other ? get_little_endian<std::uint16_t>(record, 2) : 0;
        return MouseBinding{{button_kind, number}};
    }
    return std::nullopt;
}

// Every binding of a 112-byte file, or none if one record is not valid.
std::optional<InputMap> decode_all(const std::array<std::uint8_t, binds_size>& bytes) {
    InputMap map;
    for (std::size_t i = 0; i < action_count; ++i) {
        const std::optional<Binding> binding =
            decode(std::span<const std::uint8_t, record_size>(bytes.data() + i * record_size, record_size));
        if (!binding) return std::nullopt;
        map.bindings[i] = *binding;
    }
    return map;
}

bool write_all(const int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

// Replaces the file at `path` with `bytes`: they go to a file beside it, reach the disk and
// are renamed over it, so a failed or interrupted write never leaves a damaged file. Returns
// why it failed, or none.
std::optional<std::string> replace_file(const std::string& path, std::span<const std::uint8_t> bytes) {
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return std::strerror(errno);
    std::optional<std::string> failure;
    if (!write_all(fd, bytes) || ::fsync(fd) != 0) failure = std::strerror(errno);
    if (::close(fd) != 0 && !failure) failure = std::strerror(errno);
    if (!failure && std::rename(temporary.c_str(), path.c_str()) != 0) failure = std::strerror(errno);
    if (failure) ::unlink(temporary.c_str());
    return failure;
}

}  // namespace

void load_keybinds(const fw::ResMut<InputMap> map) { read_binds_file(*map); }

void read_binds_file(InputMap& map) {
    std::FILE* const file = std::fopen(binds_path, "rb");
    if (!file) {
        std::cout << "failed to load binds\n";
        return;
    }
    std::array<std::uint8_t, binds_size> bytes{};
    const bool complete = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    std::fclose(file);
    const std::optional<InputMap> loaded = complete ? decode_all(bytes) : std::nullopt;
    if (!loaded) {
        std::cout << "failed to load data\n";
        return;
    }
    map = *loaded;
}

void save_binds(const InputMap& map) {
    std::array<std::uint8_t, binds_size> bytes{};
    for (std::size_t i = 0; i < action_count; ++i) {
        const Record record = encode(map.bindings[i]);
        std::ranges::copy(record, bytes.begin() + static_cast<std::ptrdiff_t>(i * record_size));
    }
    if (const auto failure = replace_file(binds_path, bytes)) std::cout << "failed to save binds: " << *failure << '\n';
}

void save_progress(const std::uint8_t scene_index) {
    const std::array<std::uint8_t, 1> bytes = {std::min(scene_index, last_saved_scene)};
    if (const auto failure = replace_file(progress_path, bytes)) {
        std::cout << "failed to save progress: " << *failure << '\n';
    }
}

std::uint8_t read_progress() {
    std::FILE* file = std::fopen(progress_path, "rb");
    if (!file) return 0;
    std::uint8_t byte = 0;
    // A failed or empty read leaves the 0.
    [[maybe_unused]] const std::size_t read = std::fread(&byte, 1, 1, file);
    std::fclose(file);
    return byte;
}

}  // namespace save
