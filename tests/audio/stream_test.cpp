#include <AL/al.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "framework/app/app.hpp"
#include "framework/assets/asset_plugin.hpp"
#include "framework/assets/asset_server.hpp"
#include "framework/assets/assets.hpp"
#include "framework/audio/audio_player.hpp"
#include "framework/audio/playback_settings.hpp"
#include "framework/backends/openal/audio_output.hpp"
#include "framework/backends/openal/openal_plugin.hpp"
#include "tests/audio/al_source.hpp"
#include "tests/audio/tone.hpp"
#include "tests/audio/whole_decode.hpp"
#include "tests/support/ogg_file.hpp"
#include "tests/support/run_until.hpp"
#include "tests/support/temp_dir.hpp"

namespace fw::audio_test {
namespace {

using std::chrono::milliseconds;

constexpr const char* music_path = "sounds/Acoustic Circuits02.ogg";

// Two seconds of stereo, long enough to be streamed: the same sweep in both channels.
constexpr long long_rate = 44'100;
constexpr long long_frames = 2 * long_rate + 1234;
float long_sample(const long frame, int) { return sweep(frame, long_frames, long_rate); }

// An app on OpenAL Soft's null device that loads from a folder of its own, with the game's
// music in it.
class Streaming : public ::testing::Test {
protected:
    Streaming() {
        std::filesystem::copy_file(default_assets_root() / music_path, assets.prepare(music_path));
        app.add_plugins(AssetPlugin(assets.path()), openal::OpenAlPlugin{});
    }

    void SetUp() override {
        ASSERT_NE(app.world().resource<openal::SoundDevice>()->output(), nullptr) << "no OpenAL null device";
    }

    Handle<AudioSource> load(const std::string& path) {
        const AssetServer& server = *app.world().resource<AssetServer>();
        Handle<AudioSource> handle = server.load<AudioSource>(path);
        server.wait_idle();
        app.update(milliseconds(16));
        return handle;
    }
    const AudioSource* loaded(const Handle<AudioSource>& handle) {
        return app.world().resource<Assets<AudioSource>>()->get(handle);
    }
    Entity play(const Handle<AudioSource>& handle, const PlaybackSettings settings) {
        return app.world().spawn(AudioPlayer{handle}, settings);
    }
    const PlaybackState& state(const Entity entity) { return *app.world().get<PlaybackState>(entity); }
    ALuint source(const Entity entity) {
        const auto found = app.world().resource<openal::SoundDevice>()->output()->source(entity);
        EXPECT_TRUE(found.has_value());
        return found.value_or(0);
    }
    bool run_until(const std::function<bool()>& done) { return test_support::run_until(app, done); }

    test_support::TempDir assets;
    App app;
};

// The music's asset holds its file and its length, never its decoded samples, and plays from
// a queue of a few buffers that together hold a small part of it.
TEST_F(Streaming, TheMusicIsHeldAsItsFileAndPlaysFromAFewShortBuffers) {
    const std::optional<AudioSource> whole = decode_whole(assets.path() / music_path);
    ASSERT_TRUE(whole.has_value());
    const Handle<AudioSource> music = load(music_path);
    const AudioSource* sound = loaded(music);
    ASSERT_NE(sound, nullptr);
    ASSERT_TRUE(sound->streamed());
    EXPECT_TRUE(sound->samples.empty());
    EXPECT_EQ(sound->encoded->file.size(), std::filesystem::file_size(assets.path() / music_path));
    EXPECT_EQ(sound->sample_rate, whole->sample_rate);
    EXPECT_EQ(sound->channels, whole->channels);
    EXPECT_EQ(sound->frames(), whole->frames());
    EXPECT_EQ(sound->duration(), whole->duration());

    const Entity entity = play(music, PlaybackSettings::LOOP);
    app.update(milliseconds(16));
    const ALuint al_source = source(entity);
    EXPECT_EQ(source_int(al_source, AL_SOURCE_STATE), AL_PLAYING);
    EXPECT_EQ(source_int(al_source, AL_LOOPING), AL_FALSE) << "the stream loops, not the queue";
    const ALint queued = source_int(al_source, AL_BUFFERS_QUEUED);
    EXPECT_GE(queued, 2);
    EXPECT_LE(queued, 8);
    // Every buffer AL holds, whichever source plays it, together holds a small part of the track.
    ALint held = 0;
    for (ALuint name = 1; name < 4096; ++name) {
        if (alIsBuffer(name) != AL_TRUE) continue;
        ALint bytes = 0;
        alGetBufferi(name, AL_SIZE, &bytes);
        held += bytes;
    }
    EXPECT_GT(held, 0);
    EXPECT_LT(held, static_cast<ALint>(whole->samples.size() * sizeof(std::int16_t)) / 50);
}

// Frames that stop coming for longer than the queue lasts let the source run dry; the next
// frame refills it and the music plays on from where it was.
TEST_F(Streaming, PlaysOnAfterAStallLongerThanItsQueue) {
    const Entity entity = play(load(music_path), PlaybackSettings::LOOP);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(run_until([&] { return std::chrono::steady_clock::now() - started > milliseconds(200); }));
    const ALuint al_source = source(entity);
    const Duration before = state(entity).position;
    EXPECT_GT(before, milliseconds(100));

    std::this_thread::sleep_for(milliseconds(1500));
    ASSERT_EQ(source_int(al_source, AL_SOURCE_STATE), AL_STOPPED) << "the stall did not outlast the queue";
    app.update(milliseconds(1500));
    ASSERT_TRUE(app.world().contains(entity));
    EXPECT_EQ(state(entity).stage, PlaybackStage::Playing);
    EXPECT_EQ(source(entity), al_source);
    EXPECT_EQ(source_int(al_source, AL_SOURCE_STATE), AL_PLAYING);
    const Duration resumed = state(entity).position;
    EXPECT_GT(resumed, before);

    const auto restarted = std::chrono::steady_clock::now();
    ASSERT_TRUE(run_until([&] { return std::chrono::steady_clock::now() - restarted > milliseconds(300); }));
    EXPECT_EQ(source_int(al_source, AL_SOURCE_STATE), AL_PLAYING);
    EXPECT_GT(state(entity).position, resumed + milliseconds(150));
}

// A streamed sound plays once and stays, plays once and despawns, or goes round, as a whole
// one does; one held paused from the start waits at its beginning.
TEST_F(Streaming, OnceDespawnAndLoopEachLiveAsTheirModeSays) {
    test_support::write_ogg(assets.prepare("sounds/long.ogg"), 2, long_rate, long_frames, long_sample);
    const Handle<AudioSource> sound = load("sounds/long.ogg");
    ASSERT_NE(loaded(sound), nullptr);
    ASSERT_TRUE(loaded(sound)->streamed());
    const Duration length = loaded(sound)->duration();

    const Entity once = play(sound, {.mode = PlaybackMode::Once, .paused = true});
    const Entity despawned = play(sound, PlaybackSettings::DESPAWN);
    const Entity loop = play(sound, PlaybackSettings::LOOP);
    const auto started = std::chrono::steady_clock::now();
    ASSERT_TRUE(run_until([&] { return std::chrono::steady_clock::now() - started > milliseconds(300); }));
    EXPECT_EQ(source_int(source(once), AL_SOURCE_STATE), AL_INITIAL);
    EXPECT_EQ(state(once).position, Duration::zero());
    app.world().get<PlaybackSettings>(once)->paused = false;

    Duration despawned_reached{};
    Duration loop_reached{};
    int wraps = 0;
    ASSERT_TRUE(run_until([&] {
        if (app.world().contains(despawned)) despawned_reached = std::max(despawned_reached, state(despawned).position);
        wraps += state(loop).position < loop_reached;
        loop_reached = state(loop).position;
        return state(once).stage == PlaybackStage::Ended && !app.world().contains(despawned) && wraps > 0;
    }));
    EXPECT_GT(despawned_reached, length - milliseconds(300)) << "ended before its end";
    ASSERT_TRUE(app.world().contains(once));
    EXPECT_FALSE(app.world().resource<openal::SoundDevice>()->output()->source(once));
    EXPECT_EQ(state(loop).stage, PlaybackStage::Playing);
    EXPECT_EQ(source_int(source(loop), AL_SOURCE_STATE), AL_PLAYING);
}

// A stream whose second link changes its rate loads, as its start decodes, but cannot go on
// into the second: one line says so and the looping sound ends for good.
TEST_F(Streaming, ADecodeErrorMidwayIsOneLineAndEndsTheSound) {
    const std::filesystem::path file = assets.prepare("sounds/changing.ogg");
    test_support::write_ogg(file, 2, long_rate, long_frames, long_sample, 1);
    test_support::write_ogg(file, 2, long_rate / 2, long_rate / 2, long_sample, 2);
    const Handle<AudioSource> sound = load("sounds/changing.ogg");
    ASSERT_NE(loaded(sound), nullptr);
    ASSERT_TRUE(loaded(sound)->streamed());

    testing::internal::CaptureStderr();
    const Entity loop = play(sound, PlaybackSettings::LOOP);
    Duration reached{};
    const bool ended = run_until([&] {
        reached = std::max(reached, state(loop).position);
        return state(loop).stage == PlaybackStage::Ended;
    });
    const std::string printed = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(ended);
    EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
    EXPECT_NE(printed.find("changes its rate"), std::string::npos) << printed;
    EXPECT_GT(reached, milliseconds(500)) << "it should play until the decoder reaches the change";
    EXPECT_FALSE(app.world().resource<openal::SoundDevice>()->output()->source(loop));
    for (int frame = 0; frame < 5; ++frame) app.update(milliseconds(16));
    EXPECT_EQ(state(loop).stage, PlaybackStage::Ended);
}

}  // namespace
}  // namespace fw::audio_test
