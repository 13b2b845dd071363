#include "src/save.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "framework/app/app.hpp"
#include "tests/support/working_folder.hpp"

namespace save {

namespace {

namespace fs = std::filesystem;
using engine::input_handler::Action;
using engine::input_handler::GamepadBinding;
using engine::input_handler::index_of;
using engine::input_handler::InputMap;
using engine::input_handler::KeyboardBinding;
using engine::input_handler::MouseBinding;
using fw::GamepadButtonKind;
using fw::KeyCode;
using fw::MouseButtonKind;
using Bytes = std::vector<std::uint8_t>;

// Each test runs in a fresh working directory of its own, where the save files go.
class SaveFiles : public ::testing::Test {
protected:
    static void write(const std::string& name, const Bytes& bytes) {
        std::ofstream(name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static Bytes read(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    // The names in the working directory.
    std::vector<std::string> listing() const {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder.path()))
            names.push_back(entry.path().filename());
        std::ranges::sort(names);
        return names;
    }

    game::test_support::WorkingFolder folder;
};

// A map unlike the defaults in every action, so that a load shows in each.
InputMap unusual_map() {
    InputMap map;
    map.bindings = {
        KeyboardBinding{KeyCode::Key1},
        KeyboardBinding{KeyCode::Cut},
        MouseBinding{{MouseButtonKind::Middle, 0}},
        MouseBinding{{MouseButtonKind::Other, 65535}},
        GamepadBinding{{2}, {GamepadButtonKind::Other, 7}},
        GamepadBinding{{0}, {GamepadButtonKind::South, 0}},
        GamepadBinding{{18446744073709551615u}, {GamepadButtonKind::DPadRight, 0}},
    };
    return map;
}

// The bytes of the default bindings, reserved bytes zero.
Bytes default_file() {
    Bytes bytes(112, 0);
    const auto record = [&](const std::size_t i, const std::uint8_t low, const std::uint8_t kind) {
        bytes[16 * i] = low;
        bytes[16 * i + 8] = kind;
    };
    record(0, 0, 21);
    record(1, 0, 21);
    record(2, 1, 21);
    record(3, 76, 20);
    record(4, 35, 20);
    record(5, 32, 20);
    record(6, 36, 20);
    return bytes;
}

std::string captured(const std::function<void()>& action) {
    testing::internal::CaptureStdout();
    action();
    return testing::internal::GetCapturedStdout();
}

TEST_F(SaveFiles, TheDefaultBindingsSaveAsTheirRecordsAndReadBack) {
    EXPECT_EQ(captured([] { save_binds(InputMap{}); }), "");
    const Bytes saved = read("binds.sav");
    EXPECT_EQ(saved, default_file());
    EXPECT_EQ(listing(), std::vector<std::string>{"binds.sav"}) << "nothing left beside it";

    InputMap map = unusual_map();
    EXPECT_EQ(captured([&] { read_binds_file(map); }), "");
    EXPECT_EQ(map.bindings, InputMap{}.bindings);
}

TEST_F(SaveFiles, EveryKindOfBindingSurvivesAWriteAndARead) {
    const InputMap original = unusual_map();
    save_binds(original);
    const Bytes saved = read("binds.sav");
    ASSERT_EQ(saved.size(), 112u);
    // Record 4: gamepad 2, type Other (19), number 7.
    EXPECT_EQ(Bytes(saved.begin() + 64, saved.begin() + 74), (Bytes{2, 0, 0, 0, 0, 0, 0, 0, 19, 7}));
    // Record 3: mouse Other (3) numbered 65535.
    EXPECT_EQ(Bytes(saved.begin() + 48, saved.begin() + 52), (Bytes{3, 0, 255, 255}));
    EXPECT_EQ(saved[56], 21);
    // Record 1: key code 162.
    EXPECT_EQ(Bytes(saved.begin() + 16, saved.begin() + 20), (Bytes{162, 0, 0, 0}));
    // Record 6: the largest gamepad number, DPadRight (18).
    EXPECT_EQ(Bytes(saved.begin() + 96, saved.begin() + 105), (Bytes{255, 255, 255, 255, 255, 255, 255, 255, 18}));

    InputMap map;
    read_binds_file(map);
    EXPECT_EQ(map.bindings, original.bindings);
}

// What a reserved byte holds means nothing: bytes past the payload of every record are noise.
TEST_F(SaveFiles, TheReaderIgnoresReservedBytesAndAnythingPastTheSeventhRecord) {
    Bytes bytes(120, 0xAB);
    const auto record = [&](const std::size_t i, const Bytes& payload, const std::uint8_t kind) {
        std::ranges::copy(payload, bytes.begin() + static_cast<std::ptrdiff_t>(16 * i));
        bytes[16 * i + 8] = kind;
    };
    record(0, {1, 0}, 21);                    // Right, with a stray number
    record(1, {3, 0, 9, 0}, 21);              // Other(9)
    record(2, {76, 0, 0, 0}, 20);             // Space
    record(3, {5, 0, 0, 0, 0, 0, 0, 0}, 0);   // pad 5 South, byte 9 stray
    record(4, {5, 0, 0, 0, 0, 0, 0, 0}, 19);  // pad 5 Other(0xAB)
    record(5, {162, 0, 0, 0}, 20);
    record(6, {2, 0}, 21);
    write("binds.sav", bytes);

    InputMap map;
    EXPECT_EQ(captured([&] { read_binds_file(map); }), "");
    const InputMap expected{{
        MouseBinding{{MouseButtonKind::Right, 0}},
        MouseBinding{{MouseButtonKind::Other, 9}},
        KeyboardBinding{KeyCode::Space},
        GamepadBinding{{5}, {GamepadButtonKind::South, 0}},
        GamepadBinding{{5}, {GamepadButtonKind::Other, 0xAB}},
        KeyboardBinding{KeyCode::Cut},
        MouseBinding{{MouseButtonKind::Middle, 0}},
    }};
    EXPECT_EQ(map.bindings, expected.bindings);
    // Equality ignores the numbers of named buttons; the map must not carry the noise either.
    EXPECT_EQ(std::get<MouseBinding>(map.bindings[0]).button.number, 0);
    EXPECT_EQ(std::get<GamepadBinding>(map.bindings[3]).button.number, 0);
}

// A file that cannot be taken whole changes no binding at all.
TEST_F(SaveFiles, AnUnreadableShortOrInvalidFileLeavesTheBindingsAsTheyWere) {
    const auto with_record_6 = [](const Bytes& payload, const std::uint8_t kind) {
        Bytes bytes = default_file();
        std::fill(bytes.begin() + 96, bytes.end(), 0);
        std::ranges::copy(payload, bytes.begin() + 96);
        bytes[104] = kind;
        return bytes;
    };
    struct Case {
        std::string name;
        std::optional<Bytes> file;
        std::string message;
    };
    const Case cases[] = {
        {"no file", std::nullopt, "failed to load binds\n"},
        {"empty", Bytes{}, "failed to load data\n"},
        {"one byte", Bytes{21}, "failed to load data\n"},
        {"111 bytes", Bytes(111, 0), "failed to load data\n"},
        {"kind 22", with_record_6({0}, 22), "failed to load data\n"},
        {"kind 255", with_record_6({0}, 255), "failed to load data\n"},
        {"key code 163", with_record_6({163}, 20), "failed to load data\n"},
        {"key code 2^32 - 1", with_record_6({255, 255, 255, 255}, 20), "failed to load data\n"},
        {"mouse kind 4", with_record_6({4}, 21), "failed to load data\n"},
        {"mouse kind 256", with_record_6({0, 1}, 21), "failed to load data\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove("binds.sav");
        if (c.file) write("binds.sav", *c.file);
        InputMap map = unusual_map();
        EXPECT_EQ(captured([&] { read_binds_file(map); }), c.message);
        EXPECT_EQ(map.bindings, unusual_map().bindings);
    }

    // The same record inside the numbering loads.
    write("binds.sav", with_record_6({162}, 20));
    InputMap map = unusual_map();
    read_binds_file(map);
    EXPECT_EQ(map.bindings[index_of(Action::Menu)], engine::input_handler::Binding(KeyboardBinding{KeyCode::Cut}));
}

TEST_F(SaveFiles, LoadKeybindsRunsAtStartUpOverTheDefaults) {
    write("binds.sav", [] {
        Bytes bytes = default_file();
        bytes[64] = 33;  // Unweld on X
        return bytes;
    }());
    fw::App app;
    app.insert_resource(InputMap{});
    app.add_systems(fw::Startup, load_keybinds);
    EXPECT_EQ(captured([&] { app.update(fw::Duration::zero()); }), "");
    InputMap expected;
    expected.bindings[index_of(Action::Unweld)] = KeyboardBinding{KeyCode::X};
    EXPECT_EQ(app.world().resource<InputMap>()->bindings, expected.bindings);

    fs::remove("binds.sav");
    fw::App without_file;
    without_file.insert_resource(InputMap{});
    without_file.add_systems(fw::Startup, load_keybinds);
    EXPECT_EQ(captured([&] { without_file.update(fw::Duration::zero()); }), "failed to load binds\n");
    EXPECT_EQ(without_file.world().resource<InputMap>()->bindings, InputMap{}.bindings);
}

TEST_F(SaveFiles, ProgressIsOneByteThatStopsAt25) {
    // An older, longer file is replaced whole.
    write("progress.sav", Bytes{7, 7, 7, 7, 7, 7});
    struct Case {
        std::uint8_t index;
        std::uint8_t stored;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {24, 24}, {25, 25}, {26, 25}, {27, 25}, {255, 25}};
    for (const Case& c : cases) {
        EXPECT_EQ(captured([&] { save_progress(c.index); }), "");
        EXPECT_EQ(read("progress.sav"), Bytes{c.stored}) << int{c.index};
    }
    EXPECT_EQ(listing(), std::vector<std::string>{"progress.sav"});
}

// As the save goes through a file beside the old one, a failure on the way leaves the old
// one whole. A directory in the way fails the create even for a user whom permission bits do
// not stop; /dev/full fails the write as a full disk does.
TEST_F(SaveFiles, AFailedWriteLeavesTheOldFileWholeAndSaysSo) {
    const Bytes old_binds = default_file();
    const Bytes old_progress = {12};
    struct Case {
        std::string name;
        std::function<void(const std::string&)> block;
        std::string reason;
        bool blocker_stays;  // a file the save made is cleared away, one it found is not
    };
    const Case cases[] = {
        {"a directory in the way", [](const std::string& name) { fs::create_directory(name); }, "Is a directory", true},
        {"a full disk", [](const std::string& name) { fs::create_symlink("/dev/full", name); },
         "No space left on device", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.name == "a full disk" && !fs::exists("/dev/full")) {
            ADD_FAILURE() << "no /dev/full here to stand for a full disk";
            continue;
        }
        write("binds.sav", old_binds);
        write("progress.sav", old_progress);
        c.block("binds.sav.tmp");
        c.block("progress.sav.tmp");

        EXPECT_EQ(captured([] { save_binds(unusual_map()); }), "failed to save binds: " + c.reason + "\n");
        EXPECT_EQ(captured([] { save_progress(3); }), "failed to save progress: " + c.reason + "\n");
        EXPECT_EQ(read("binds.sav"), old_binds);
        EXPECT_EQ(read("progress.sav"), old_progress);
        EXPECT_EQ(fs::is_symlink("binds.sav.tmp") || fs::exists("binds.sav.tmp"), c.blocker_stays);
        EXPECT_EQ(fs::is_symlink("progress.sav.tmp") || fs::exists("progress.sav.tmp"), c.blocker_stays);

        fs::remove_all("binds.sav.tmp");
        fs::remove_all("progress.sav.tmp");
        // Once the way is clear the next save goes through.
        save_progress(4);
        EXPECT_EQ(read("progress.sav"), Bytes{4});
    }
}

TEST_F(SaveFiles, AReadOnlyDirectoryLeavesTheOldFileWhole) {
    write("progress.sav", Bytes{12});
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
    if (::access(".", W_OK) == 0) {
        GTEST_SKIP() << "permission bits do not stop this user's writes; the blocked and full-disk saves cover it";
    }
    EXPECT_EQ(captured([] { save_progress(3); }), "failed to save progress: Permission denied\n");
    EXPECT_EQ(read("progress.sav"), Bytes{12});
}

}  // namespace

}  // namespace save
