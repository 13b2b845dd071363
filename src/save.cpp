#include "src/save.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <utility>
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

// Makes a file of a fresh name beside `path`, for this save alone. The exclusive create
// follows no link and cuts no file that lies in the way: a name already taken is skipped.
// mkstemp would make it readable by its owner alone; this keeps the mode of a plain create.
// Returns its descriptor and name, or -1 with errno set.
std::pair<int, std::string> create_temporary(const std::string& path) {
    std::random_device seed;
    constexpr int attempts = 64;
    for (int i = 0; i < attempts; ++i) {
        std::string name = path + ".tmp-" + std::to_string(seed());
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return {fd, std::move(name)};
    }
    return {-1, {}};
}

// Makes the folder's entries reach the disk, so that a rename in it survives a power cut.
// Whatever it meets, the file in place is the old one or the new one, whole.
void sync_folder_of(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path();
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Replaces the file at `path` with `bytes`: they go to a new file beside it, reach the disk
// and are renamed over it, so a failed or interrupted write never leaves a damaged file.
// Returns why it failed, or none.
std::optional<std::string> replace_file(const std::string& path, std::span<const std::uint8_t> bytes) {
    const auto [fd, temporary] = create_temporary(path);
    if (fd < 0) return std::strerror(errno);
    std::optional<std::string> failure;
    if (!write_all(fd, bytes) || ::fsync(fd) != 0) failure = std::strerror(errno);
    if (::close(fd) != 0 && !failure) failure = std::strerror(errno);
    if (!failure && std::rename(temporary.c_str(), path.c_str()) != 0) failure = std::strerror(errno);
    if (failure) {
        ::unlink(temporary.c_str());
        return failure;
    }
    sync_folder_of(path);
    return std::nullopt;
}

// Fills `bytes` from the save file at `path` and returns how many came, fewer at its end or
// at a failed read; none when it cannot be opened or is not a regular file. The open does
// not wait for a pipe's writer, and a regular file's reads do not heed O_NONBLOCK.
std::optional<std::size_t> read_save_file(const char* path, std::span<std::uint8_t> bytes) {
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    std::size_t count = 0;
    while (count < bytes.size()) {
        const ssize_t got = ::read(fd, bytes.data() + count, bytes.size() - count);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        count += static_cast<std::size_t>(got);
    }
    ::close(fd);
    return count;
}

}  // namespace

void load_keybinds(const fw::ResMut<InputMap> map) { read_binds_file(*map); }

void read_binds_file(InputMap& map) {
    std::array<std::uint8_t, binds_size> bytes{};
    const std::optional<std::size_t> count = read_save_file(binds_path, bytes);
    if (!count) {
        std::cout << "failed to load binds\n";
        return;
    }
    const std::optional<InputMap> loaded = *count == bytes.size() ? decode_all(bytes) : std::nullopt;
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
    std::array<std::uint8_t, 1> byte{};
    // A failed or empty read leaves the 0.
    read_save_file(progress_path, byte);
    return byte[0];
}

}  // namespace save
