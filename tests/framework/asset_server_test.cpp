/*
 * Tests the asset server through the AssetApp fixture, where a load is asked for by path, decoded
 * on a loading thread, and taken into its typed store only when a later frame runs. So each test
 * asks for a load, then calls settle (wait_idle, then one frame) or step before it checks the
 * store or load_state. A strong handle keeps its asset alive and a weak one does not, and an
 * unused asset is freed in the frame after its last strong handle goes. A failed load prints one
 * stderr line and leaves the asset Failed, while other loads go on. A gated Note loader holds
 * decodes in flight, and death tests check the loader registration rules.
 */
#include "framework/assets/asset_server.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "framework/assets/asset_plugin.hpp"
#include "framework/assets/assets.hpp"
#include "framework/assets/audio_source.hpp"
#include "framework/assets/font.hpp"
#include "framework/assets/image.hpp"
#include "framework/assets/shader.hpp"
#include "framework/assets/shader_loader.hpp"
#include "tests/framework/asset_test_fixture.hpp"
#include "tests/support/run_until.hpp"

namespace fw::asset_test {

namespace {

using ::testing::ElementsAre;
using ::testing::MatchesRegex;
using ::testing::UnorderedElementsAre;

// std::getline drops each newline, so text ending in "\n" gives no empty last element, and empty
// text gives an empty vector.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST_F(AssetApp, SamePathGivesTheSameAssetWhileLoadingAndOnceLoaded) {
    dir.write("shaders/a.glsl", "a");
    dir.write("shaders/b.glsl", "b");

    // A second load of a path that is still decoding hands out another strong handle to the same
    // id rather than starting a second decode.
    const Handle<Shader> first = server().load<Shader>("shaders/a.glsl");
    const Handle<Shader> again = server().load<Shader>("shaders/a.glsl");
    const Handle<Shader> other = server().load<Shader>("shaders/b.glsl");
    EXPECT_EQ(again.id(), first.id());
    EXPECT_TRUE(again.is_strong());
    EXPECT_NE(other.id(), first.id());
    // This is checked before settle, so the decode has not been taken into the store yet.
    EXPECT_EQ(server().load_state(first), LoadState::Loading);

    settle();
    EXPECT_EQ(server().load_state(first), LoadState::Loaded);
    // Once the asset is Loaded, asking for its path again reuses it instead of reading the file
    // again.
    EXPECT_EQ(server().load<Shader>("shaders/a.glsl").id(), first.id());
    ASSERT_NE(store<Shader>().get(first), nullptr);
    ASSERT_NE(store<Shader>().get(other), nullptr);
    EXPECT_EQ(store<Shader>().get(first)->source, "a");
    EXPECT_EQ(store<Shader>().get(other)->source, "b");
    EXPECT_EQ(store<Shader>().size(), 2u);
}

TEST_F(AssetApp, AnAssetLivesWhileAStrongHandleExistsAndLoadsAnewAfterwards) {
    dir.write("shaders/a.glsl", "old");
    Handle<Shader> strong = server().load<Shader>("shaders/a.glsl");
    Handle<Shader> copy = strong;
    settle();
    const Handle<Shader> weak = strong.weak();

    // Only one of the two strong handles goes, and the following step is the frame in which an
    // unused asset would be freed.
    strong = {};
    step();
    EXPECT_NE(store<Shader>().get(weak), nullptr) << "a copy still holds it";

    copy = {};
    step();
    EXPECT_EQ(store<Shader>().get(weak), nullptr) << "a weak handle must not keep it";
    EXPECT_EQ(store<Shader>().size(), 0u);
    EXPECT_EQ(server().load_state(weak), LoadState::NotLoaded);

    // The file is read again, not remembered.
    dir.write("shaders/a.glsl", "new");
    const Handle<Shader> fresh = server().load<Shader>("shaders/a.glsl");
    // A freed path gets a new id, so the weak handle cannot reach the new asset.
    EXPECT_NE(fresh.id(), weak.id());
    EXPECT_EQ(server().load_state(fresh), LoadState::Loading);
    settle();
    ASSERT_NE(store<Shader>().get(fresh), nullptr);
    EXPECT_EQ(store<Shader>().get(fresh)->source, "new");
}

// A resource shared by three systems: the handle asked for in the first Update, and what each
// system saw, in run order.
struct Arrivals {
    Handle<Shader> handle;
    std::vector<std::string> log;
};

void note(Arrivals& arrivals, const Assets<Shader>& shaders, const char* where) {
    // Logs "<where> loaded" or "<where> empty" by whether the store holds the asset at that
    // moment.
    arrivals.log.push_back(std::string(where) + (shaders.get(arrivals.handle) ? " loaded" : " empty"));
}

void note_pre_update(ResMut<Arrivals> arrivals, Res<Assets<Shader>> shaders) {
    note(*arrivals, *shaders, "pre-update");
}

// Requests in the middle of the first frame and waits there until the file is decoded.
void request_and_wait(Res<AssetServer> server, ResMut<Arrivals> arrivals, Res<Assets<Shader>> shaders) {
    // The handle starts with an invalid id, so only the first frame's Update asks for the load.
    if (!arrivals->handle.id().valid()) {
        arrivals->handle = server->load<Shader>("shaders/a.glsl");
        // Blocks until the decode is done, so any delay in the results below comes from when the
        // store takes them in, not from decoding time.
        server->wait_idle();
    }
    note(*arrivals, *shaders, "update");
}

void note_last(ResMut<Arrivals> arrivals, Res<Assets<Shader>> shaders) { note(*arrivals, *shaders, "last"); }

TEST_F(AssetApp, ALoadArrivesAtTheStartOfALaterFrame) {
    dir.write("shaders/a.glsl", "a");
    app.insert_resource(Arrivals{});
    app.add_systems(PreUpdate, note_pre_update);
    app.add_systems(Update, request_and_wait);
    app.add_systems(Last, note_last);

    step();
    step();

    // All three systems of frame 1 see nothing, even though decoding finished inside its Update.
    // Frame 2 already sees the asset in PreUpdate, so finished loads are taken in at the start of
    // a frame, before PreUpdate.
    EXPECT_THAT(app.world().resource<Arrivals>()->log,
                ElementsAre("pre-update empty", "update empty", "last empty", "pre-update loaded", "update loaded",
                            "last loaded"));
}

// The programs' assets folder is a relative link, so that a clone moved elsewhere keeps it.
TEST(AssetsBesideThePrograms, AreARelativeLinkToTheAssetsFolder) {
    const fs::path root = default_assets_root();
    // ASSERT stops the test here, because std::filesystem::read_symlink throws on a path that is
    // not a link.
    ASSERT_TRUE(fs::is_symlink(root)) << root;
    EXPECT_TRUE(fs::read_symlink(root).is_relative()) << fs::read_symlink(root);
    // A known file must be reachable through the link.
    EXPECT_TRUE(fs::is_regular_file(root / "sounds/click.ogg"));
}

TEST_F(AssetApp, FailedLoadsPrintOneLineEachStayUnloadedAndLetOthersGoOn) {
    dir.write("sounds/noise.ogg", "OggS, but nothing of Vorbis follows");
    dir.write("GeistMono-Broken.otf", "not a font at all");
    dir.write("shaders/good.glsl", "void main() {}");
    // A directory named like a shader, which fails with the OS text "Is a directory".
    fs::create_directories(dir.path() / "shaders/folder.glsl");
    std::vector<std::uint8_t> noise(64 * 64 * 4);
    // Fills 16384 bytes (64 by 64 RGBA) with a pattern that changes from byte to byte. For
    // example, i = 1 gives 7919 % 251 = 138. This makes the second half of the PNG file carry
    // pixel data that the cut removes.
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<std::uint8_t>(i * 7919 % 251);
    write_png(dir.prepare("sprites/good.png"), 64, 64, PNG_FORMAT_RGBA, noise.data());
    // The encoded file is read back so that its first half can be written as a truncated copy.
    const std::string png = read_bytes(dir.path() / "sprites/good.png");
    // The header survives, the pixels do not.
    dir.write("sprites/cut.png", std::string_view(png).substr(0, png.size() / 2));

    // Both streams are captured: failures must go to stderr, and stdout must stay empty.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const Handle<Image> missing = server().load<Image>("sprites/missing.png");
    const Handle<Image> cut = server().load<Image>("sprites/cut.png");
    const Handle<AudioSource> noise_sound = server().load<AudioSource>("sounds/noise.ogg");
    const Handle<Font> broken = server().load<Font>("GeistMono-Broken.otf");
    const Handle<Shader> folder = server().load<Shader>("shaders/folder.glsl");
    const Handle<Image> good = server().load<Image>("sprites/good.png");
    const Handle<Shader> good_shader = server().load<Shader>("shaders/good.glsl");
    settle();
    // Asking again for a failed path while it is held gives the same failed asset, silently.
    const Handle<Image> missing_again = server().load<Image>("sprites/missing.png");
    settle();
    std::vector<std::string> lines = lines_of(testing::internal::GetCapturedStderr());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    // The first failure, whichever it is, names the folder the files were looked for in.
    const std::string where = " (assets are read from " + dir.path().string() + ")";
    int naming = 0;
    // Strips the folder suffix from every line that has it and counts them. Exactly one line may
    // carry it, and stripping lets the messages be matched below.
    for (std::string& line : lines) {
        if (!line.ends_with(where)) continue;
        line.resize(line.size() - where.size());
        ++naming;
    }
    EXPECT_EQ(naming, 1);
    // Loads finish on threads in any order, so the match is unordered. The missing-file and
    // directory texts are exact OS messages, while decoder errors are only required to be
    // non-empty.
    EXPECT_THAT(lines, UnorderedElementsAre("failed to load sprites/missing.png: No such file or directory",
                                            MatchesRegex("failed to load sprites/cut\\.png: .+"),
                                            MatchesRegex("failed to load sounds/noise\\.ogg: .+"),
                                            MatchesRegex("failed to load GeistMono-Broken\\.otf: .+"),
                                            "failed to load shaders/folder.glsl: Is a directory"));
    EXPECT_EQ(missing_again.id(), missing.id());
    EXPECT_EQ(store<Image>().get(missing), nullptr);
    EXPECT_EQ(store<Image>().get(cut), nullptr);
    EXPECT_EQ(store<AudioSource>().get(noise_sound), nullptr);
    EXPECT_EQ(store<Font>().get(broken), nullptr);
    EXPECT_EQ(store<Shader>().get(folder), nullptr);
    for (const LoadState state :
         {server().load_state(missing), server().load_state(cut), server().load_state(noise_sound),
          server().load_state(broken), server().load_state(folder)}) {
        EXPECT_EQ(state, LoadState::Failed);
    }
    // failed() tells a failed load apart from one that is simply absent from the store.
    EXPECT_TRUE(store<Image>().failed(missing.id()));
    EXPECT_TRUE(store<AudioSource>().failed(noise_sound.id()));
    EXPECT_FALSE(store<Image>().failed(good.id()));

    // The good image decodes to the very bytes written, despite the failures beside it.
    EXPECT_EQ(server().load_state(good), LoadState::Loaded);
    ASSERT_NE(store<Image>().get(good), nullptr);
    EXPECT_EQ(store<Image>().get(good)->pixels, noise);
    ASSERT_NE(store<Shader>().get(good_shader), nullptr);
}

// An empty file of any kind fails like any file that cannot be decoded: no decoder is handed
// a buffer without data.
TEST_F(AssetApp, AnEmptyFileOfEveryKindFailsWithOneLineAndStaysUnloaded) {
    // One path per asset type, each written as a zero-byte file.
    const std::vector<std::string> paths{"sprites/empty.png", "Empty.otf", "sounds/empty.ogg", "shaders/empty.glsl"};
    for (const std::string& path : paths) dir.write(path, "");

    testing::internal::CaptureStderr();
    const Handle<Image> picture = server().load<Image>(paths[0]);
    const Handle<Font> font = server().load<Font>(paths[1]);
    const Handle<AudioSource> sound = server().load<AudioSource>(paths[2]);
    const Handle<Shader> shader = server().load<Shader>(paths[3]);
    settle();
    std::vector<std::string> lines = lines_of(testing::internal::GetCapturedStderr());

    const std::string where = " (assets are read from " + dir.path().string() + ")";
    // Here the suffix is only stripped. Which line carries it does not matter.
    for (std::string& line : lines) {
        if (line.ends_with(where)) line.resize(line.size() - where.size());
    }
    std::vector<std::string> expected;
    for (const std::string& path : paths) expected.push_back("failed to load " + path + ": the file is empty");
    EXPECT_THAT(lines, ::testing::UnorderedElementsAreArray(expected));

    // A templated lambda, so that one check serves every store type. SCOPED_TRACE tags any failure
    // with the asset's path.
    const auto unloaded = [&]<class T>(const Handle<T>& handle) {
        SCOPED_TRACE(server().path(handle.id()));
        EXPECT_EQ(store<T>().get(handle), nullptr);
        EXPECT_TRUE(store<T>().failed(handle.id()));
        EXPECT_EQ(server().load_state(handle), LoadState::Failed);
    };
    unloaded(picture);
    unloaded(font);
    unloaded(sound);
    unloaded(shader);
}

// Holds every decode until opened, so that a test can look at loads in flight.
class Gate {
public:
    // The flag is set under the lock so a waiter cannot miss it, and notify_all then wakes every
    // blocked decode. The gate never closes again.
    void open() {
        {
            const std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }
    void wait() {
        std::unique_lock lock(mutex_);
        // The predicate lets a wait that starts after open return at once, and it guards against
        // spurious wakeups.
        opened_.wait(lock, [this] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

// A further asset type, decoded by a loader that waits at the gate.
struct Note {
    std::string text;
    // Records which thread ran the loader, so a test can check that decoding left the main thread.
    std::thread::id decoded_on;
};

class HeldLoads : public AssetApp {
protected:
    HeldLoads() {
        // The loader captures its own copy of the shared_ptr, so the Gate stays alive for any
        // loading thread even after the fixture's gate member is destroyed.
        add_asset_loader<Note>(app, [gate = gate](Bytes bytes) -> LoadResult<Note> {
            gate->wait();
            return Note{std::string(bytes.begin(), bytes.end()), std::this_thread::get_id()};
        });
        dir.write("notes/a.txt", "hello");
    }
    // Opened before the app ends, or its loading threads would never finish.
    ~HeldLoads() override { gate->open(); }

    // Closed at first, so every Note decode blocks until a test or the destructor opens it.
    std::shared_ptr<Gate> gate = std::make_shared<Gate>();
};

TEST_F(HeldLoads, LoadingHappensOffTheMainThreadAndFramesGoOnMeanwhile) {
    const Handle<Note> note = server().load<Note>("notes/a.txt");
    step();
    step();
    // Two frames have run while the decode is held, so frames do not wait for loads.
    EXPECT_EQ(server().load_state(note), LoadState::Loading);
    EXPECT_EQ(store<Note>().get(note), nullptr);
    EXPECT_EQ(server().load<Note>("notes/a.txt").id(), note.id());

    gate->open();
    settle();
    EXPECT_EQ(server().load_state(note), LoadState::Loaded);
    ASSERT_NE(store<Note>().get(note), nullptr);
    EXPECT_EQ(store<Note>().get(note)->text, "hello");
    EXPECT_NE(store<Note>().get(note)->decoded_on, std::this_thread::get_id());
}

// The only handle is dropped before its decode can finish.
TEST_F(HeldLoads, DroppingEveryHandleWhileLoadingLeavesNothingInTheStore) {
    Handle<Note> note = server().load<Note>("notes/a.txt");
    const AssetId<Note> id = note.id();
    note = {};
    step();

    gate->open();
    settle();
    // The extra step is the frame that frees the decoded asset no handle wants.
    step();
    EXPECT_EQ(store<Note>().size(), 0u);
    EXPECT_EQ(server().load_state(id), LoadState::NotLoaded);
}

TEST_F(HeldLoads, ALoadAfterEveryHandleWentStartsANewAssetEvenWhileTheOldOneLoads) {
    Handle<Note> old = server().load<Note>("notes/a.txt");
    const AssetId<Note> old_id = old.id();
    old = {};
    // Every handle to old is gone, so this starts a new asset even though old's decode is still
    // held at the gate.
    const Handle<Note> fresh = server().load<Note>("notes/a.txt");
    EXPECT_NE(fresh.id(), old_id);
    step();

    gate->open();
    settle();
    EXPECT_EQ(store<Note>().get(old_id), nullptr);
    ASSERT_NE(store<Note>().get(fresh), nullptr);
    EXPECT_EQ(store<Note>().size(), 1u);
    // Freeing the old asset does not make the path forget the new one.
    EXPECT_EQ(server().load<Note>("notes/a.txt").id(), fresh.id());
}

// The first frame is drawn and shown without decoding beside it.
TEST_F(AssetApp, FilesAskedForBeforeTheSecondFrameAreReadFromItsStart) {
    // Atomic, because the loader bumps it on a loading thread while the test reads it on the main
    // thread.
    const auto decoded = std::make_shared<std::atomic<int>>(0);
    add_asset_loader<Note>(app, [decoded](Bytes bytes) -> LoadResult<Note> {
        ++*decoded;
        return Note{std::string(bytes.begin(), bytes.end()), std::this_thread::get_id()};
    });
    dir.write("notes/a.txt", "hello");
    const Handle<Note> note = server().load<Note>("notes/a.txt");
    // The first frame runs with the load already requested.
    step();
    // Ample time for a loading thread that was free to read it.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // No decode may have started during or right after the first frame.
    EXPECT_EQ(decoded->load(), 0);

    EXPECT_TRUE(test_support::run_until(app, [&] { return store<Note>().get(note) != nullptr; }));
    // Exactly one decode ran, so the request was neither lost nor read twice.
    EXPECT_EQ(decoded->load(), 1);
}

struct Material {
    int value = 0;
};

TEST(AssetStore, ValuesAddedByCodeLiveWhileAStrongHandleExists) {
    App app;
    add_asset<Material>(app);
    // add stores a value made by code and returns a strong handle to it, without any loader.
    Handle<Material> handle = app.world().resource<Assets<Material>>()->add(Material{7});
    const Handle<Material> weak = handle.weak();
    app.update(std::chrono::milliseconds(16));
    // This reference is used again after the next update, because the store resource itself
    // outlives the freeing of its values.
    const Assets<Material>& store = *app.world().resource<Assets<Material>>();
    ASSERT_NE(store.get(weak), nullptr);
    EXPECT_EQ(store.get(weak)->value, 7);

    handle = {};
    app.update(std::chrono::milliseconds(16));
    EXPECT_EQ(store.get(weak), nullptr);
    EXPECT_EQ(store.size(), 0u);
}

TEST(AssetStore, TakesUpHandlesMadeAndDroppedOnOtherThreads) {
    Assets<Material> store;
    const HandleSource<Material> source = store.handle_source();
    Handle<Material> kept;
    AssetId<Material> dropped;
    // Both handles are reserved on another thread, and the second is dropped there at once,
    // leaving only its id.
    std::thread([&] {
        kept = source.reserve();
        dropped = source.reserve().id();
    }).join();

    EXPECT_TRUE(store.insert(kept.id(), Material{1}));
    // free_unused reports exactly the id whose last handle died on the other thread, and never the
    // one still held.
    EXPECT_THAT(store.free_unused(), ElementsAre(dropped));
    // Inserting into a freed id is refused with false.
    EXPECT_FALSE(store.insert(dropped, Material{2}));
    ASSERT_NE(store.get(kept), nullptr);
    EXPECT_EQ(store.get(kept)->value, 1);
}

TEST(AssetServerDeathTest, EachAssetTypeNeedsExactlyOneLoader) {
    // The "threadsafe" style re-runs the test binary for each death statement instead of forking a
    // process that may hold threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    App app;
    // Nothing is read; a temporary folder would outlive the dying child processes.
    app.add_plugins(AssetPlugin("unread"));
    EXPECT_DEATH(app.world().resource<AssetServer>()->load<Material>("a.material"),
                 "no loader for asset type.*Material");
    // AssetApp's plugin has already given Shader its store, so registering it again aborts.
    EXPECT_DEATH(add_asset_loader<Shader>(app, load_shader), "Shader.*has a store already");
    Assets<Shader> other;
    // A loader is refused for Shader even with a different store, because the type already has
    // one.
    EXPECT_DEATH(app.world().resource<AssetServer>()->register_loader<Shader>(other.handle_source(), load_shader),
                 "Shader.*already has a loader");
}

}  // namespace

}  // namespace fw::asset_test
