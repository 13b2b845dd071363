#include "src/save.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <map>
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
    static void write(const fs::path& name, const Bytes& bytes) {
        std::ofstream(name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    static Bytes read(const fs::path& name) {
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
// one whole, and the file it made is cleared away. A file size limit of 0 fails the write as a
// full disk does; a directory in the save file's place fails the rename even for a user whom
// permission bits do not stop.
TEST_F(SaveFiles, AFailedWriteLeavesTheOldFileWholeAndSaysSo) {
    write("binds.sav", default_file());
    write("progress.sav", Bytes{12});
    {
        ::rlimit previous{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
        ::rlimit none = previous;
        none.rlim_cur = 0;
        const auto previous_signal = std::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0);
        // Captured in memory: a capture through a file would meet the limit too.
        const game::test_support::CapturedOutput printed;
        save_binds(unusual_map());
        save_progress(3);
        ::setrlimit(RLIMIT_FSIZE, &previous);
        std::signal(SIGXFSZ, previous_signal);
        EXPECT_EQ(printed.text(), "failed to save binds: File too large\nfailed to save progress: File too large\n");
    }
    EXPECT_EQ(read("binds.sav"), default_file());
    EXPECT_EQ(read("progress.sav"), Bytes{12});
    EXPECT_EQ(listing(), (std::vector<std::string>{"binds.sav", "progress.sav"}));

    fs::remove("binds.sav");
    fs::remove("progress.sav");
    fs::create_directory("binds.sav");
    fs::create_directory("progress.sav");
    EXPECT_EQ(captured([] { save_binds(unusual_map()); }), "failed to save binds: Is a directory\n");
    EXPECT_EQ(captured([] { save_progress(3); }), "failed to save progress: Is a directory\n");
    EXPECT_TRUE(fs::is_directory("binds.sav"));
    EXPECT_TRUE(fs::is_directory("progress.sav"));
    EXPECT_EQ(listing(), (std::vector<std::string>{"binds.sav", "progress.sav"}));

    // Once the way is clear the next save goes through.
    fs::remove("progress.sav");
    save_progress(4);
    EXPECT_EQ(read("progress.sav"), Bytes{4});
}

// Whatever lies at a name beside the save file was not made by the save: a link there, to the
// other save file or to a file outside the folder, is neither written through nor moved into
// the save file's place.
TEST_F(SaveFiles, ASaveNeverWritesThroughALinkItFindsBesideTheFile) {
    const fw::test_support::TempDir outside;
    const fs::path elsewhere = outside.path() / "elsewhere";
    const std::map<std::string, Bytes> old = {{"binds.sav", Bytes(112, 0x5A)}, {"progress.sav", Bytes{12}}};
    const Bytes old_elsewhere = {'n', 'o', 't', ' ', 'o', 'u', 'r', 's'};
    struct Case {
        std::string name;
        std::string link;
        fs::path target;
        std::function<void()> save;
        std::string saved;
        Bytes bytes;
    };
    const Case cases[] = {
        {"progress through a link to binds", "progress.sav.tmp", "binds.sav", [] { save_progress(5); }, "progress.sav",
         {5}},
        {"binds through a link to progress", "binds.sav.tmp", "progress.sav", [] { save_binds(InputMap{}); },
         "binds.sav", default_file()},
        {"progress through a link outside", "progress.sav.tmp", elsewhere, [] { save_progress(5); }, "progress.sav",
         {5}},
        {"binds through a link outside", "binds.sav.tmp", elsewhere, [] { save_binds(InputMap{}); }, "binds.sav",
         default_file()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& name : listing()) fs::remove(name);
        for (const auto& [name, bytes] : old) write(name, bytes);
        write(elsewhere, old_elsewhere);
        fs::create_symlink(c.target, c.link);

        EXPECT_EQ(captured(c.save), "");
        const std::string other = c.saved == "binds.sav" ? "progress.sav" : "binds.sav";
        EXPECT_EQ(read(other), old.at(other));
        EXPECT_EQ(read(elsewhere), old_elsewhere);
        EXPECT_EQ(fs::symlink_status(c.saved).type(), fs::file_type::regular);
        EXPECT_EQ(read(c.saved), c.bytes);
        ASSERT_TRUE(fs::is_symlink(c.link));
        EXPECT_EQ(fs::read_symlink(c.link), c.target);
        std::vector<std::string> expected = {"binds.sav", "progress.sav", c.link};
        std::ranges::sort(expected);
        EXPECT_EQ(listing(), expected) << "no file of the save's is left";
    }
}

// Runs `read` on a thread of its own. Should it still wait after a generous while, the test
// fails, and a writer opens and closes `name` if it is a pipe, so that the read returns.
template <class Read>
auto without_blocking(const std::string& name, Read read) {
    auto result = std::async(std::launch::async, read);
    if (result.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
        ADD_FAILURE() << "reading " << name << " blocked";
        if (fs::is_fifo(name)) {
            const int writer = ::open(name.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writer >= 0) ::close(writer);
        }
    }
    return result.get();
}

// Only a regular file is read. Anything else in a save file's place counts as a file that
// cannot be opened, and a pipe without a writer does not hold the game up.
TEST_F(SaveFiles, ASaveFileThatIsNotARegularFileIsNotRead) {
    struct Case {
        std::string name;
        std::function<void(const std::string&)> make;
    };
    const Case cases[] = {
        {"a pipe", [](const std::string& name) { ASSERT_EQ(::mkfifo(name.c_str(), 0644), 0); }},
        {"a directory", [](const std::string& name) { fs::create_directory(name); }},
        {"a link to a device", [](const std::string& name) { fs::create_symlink("/dev/zero", name); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.name == "a link to a device" && !fs::exists("/dev/zero")) {
            ADD_FAILURE() << "no /dev/zero here";
            continue;
        }
        fs::remove_all("binds.sav");
        fs::remove_all("progress.sav");
        c.make("binds.sav");
        c.make("progress.sav");

        InputMap map = unusual_map();
        EXPECT_EQ(captured([&] { without_blocking("binds.sav", [&] { read_binds_file(map); }); }),
                  "failed to load binds\n");
        EXPECT_EQ(map.bindings, unusual_map().bindings);
        std::uint8_t scene = 255;
        EXPECT_EQ(captured([&] { scene = without_blocking("progress.sav", [] { return read_progress(); }); }), "");
        EXPECT_EQ(scene, 0);
    }
}

TEST_F(SaveFiles, AReadOnlyDirectoryLeavesTheOldFileWhole) {
    write("progress.sav", Bytes{12});
    fs::permissions(folder.path(), fs::perms::owner_read | fs::perms::owner_exec);
    if (::access(".", W_OK) == 0) {
        GTEST_SKIP() << "permission bits do not stop this user's writes; the size limit and the directory in the way cover it";
    }
    EXPECT_EQ(captured([] { save_progress(3); }), "failed to save progress: Permission denied\n");
    EXPECT_EQ(read("progress.sav"), Bytes{12});
}

}  // namespace

}  // namespace save
