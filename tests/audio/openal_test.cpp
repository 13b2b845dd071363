/*
 * Tests the OpenAL backend by checking both the entity's PlaybackState and the AL objects
 * themselves, queried directly on OpenAL Soft's null device. The fixture builds the app with an
 * asset store and the OpenAL plugin, and fails any test whose device did not open. Its helpers
 * turn an entity into the AL source name the output gave it. Tests drive the app with app.update
 * and run_until, and cover when sources are created, stopped and deleted. They also check how
 * buffer lifetime follows both the asset and the sources still playing it, and how volume, speed,
 * looping and pause reach a source each frame, for sounds decoded whole and for a streamed one.
 * The mixer runs in real time, so tests that need audio to advance poll rather than count frames.
 */
#include <AL/al.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "framework/app/app.hpp"
#include "framework/assets/asset_server.hpp"
#include "framework/assets/assets.hpp"
#include "framework/assets/ogg_loader.hpp"
#include "framework/audio/audio_player.hpp"
#include "framework/audio/playback_settings.hpp"
#include "framework/backends/openal/audio_output.hpp"
#include "framework/backends/openal/openal_plugin.hpp"
#include "tests/audio/al_source.hpp"
#include "tests/audio/tone.hpp"
#include "tests/support/run_until.hpp"

namespace fw::audio_test {
namespace {

using std::chrono::milliseconds;

// An app on OpenAL Soft's null device, which mixes in real time without a sound card.
class OpenAl : public ::testing::Test {
protected:
    OpenAl() {
        // Sounds are added straight into this store, so most tests need no asset server or files.
        app.insert_resource(Assets<AudioSource>{});
        app.add_plugins(openal::OpenAlPlugin{});
    }

    void SetUp() override {
        // Stopping here keeps the helpers below from dereferencing a null output.
        ASSERT_NE(app.world().resource<openal::SoundDevice>()->output(), nullptr) << "no OpenAL null device";
    }

    Assets<AudioSource>& sounds() { return *app.world().resource<Assets<AudioSource>>(); }
    openal::AudioOutput& output() { return *app.world().resource<openal::SoundDevice>()->output(); }
    Entity play(const Handle<AudioSource>& handle, const PlaybackSettings settings) {
        return app.world().spawn(AudioPlayer{handle}, settings);
    }
    // A missing source is recorded as a failure rather than an abort, so the helper can still be
    // used inside expressions; it then yields 0, which AL reserves as the null name.
    ALuint source(const Entity entity) {
        const auto source = output().source(entity);
        EXPECT_TRUE(source.has_value());
        return source.value_or(0);
    }

    bool run_until(const std::function<bool()>& done) { return test_support::run_until(app, done); }

    App app;
};

TEST_F(OpenAl, DespawnWhenDoneGoesWhenItsSourceStops) {
    // This handle is not const because the test drops it later to let the asset be freed.
    Handle<AudioSource> beep = sounds().add(tone(milliseconds(200)));
    const AssetId<AudioSource> id = beep.id();
    const Entity entity = play(beep, PlaybackSettings::DESPAWN);
    // A zero-length frame is enough to create and start the source; it needs no time to pass.
    app.update(Duration::zero());
    const ALuint al_source = source(entity);
    EXPECT_EQ(source_state(al_source), AL_PLAYING);
    EXPECT_EQ(app.world().get<PlaybackState>(entity)->stage, PlaybackStage::Playing);

    // Every frame that leaves the entity alive leaves its source with it, and the mix moves on.
    bool alive_without_source = false;
    ALfloat furthest = 0.0f;
    ASSERT_TRUE(run_until([&] {
        if (!app.world().contains(entity)) return true;
        // Comparing the optional with the name catches a missing source as well as one that was
        // replaced.
        alive_without_source = alive_without_source || output().source(entity) != al_source;
        // Keeping the largest offset read shows that the mixer moved the source forward at some
        // point.
        furthest = std::max(furthest, source_float(al_source, AL_SEC_OFFSET));
        return false;
    }));
    EXPECT_FALSE(alive_without_source);
    EXPECT_GT(furthest, 0.0f);
    // Once the entity despawns, its source name is deleted, not merely stopped.
    EXPECT_EQ(alIsSource(al_source), AL_FALSE);

    // The buffer outlives the source while the asset is in the store, and goes with it.
    const ALuint buffer = output().uploaded(id).value_or(0);
    ASSERT_EQ(alIsBuffer(buffer), AL_TRUE);
    // Dropping the only handle and then freeing unused assets removes the sound, and the next
    // update deletes its buffer.
    beep = {};
    sounds().free_unused();
    app.update(milliseconds(16));
    EXPECT_FALSE(output().uploaded(id));
    EXPECT_EQ(alIsBuffer(buffer), AL_FALSE);
}

TEST_F(OpenAl, LoopingSourceKeepsPlayingRoundAndRound) {
    // A 60 ms tone wraps several times within a short run.
    const Handle<AudioSource> hum = sounds().add(tone(milliseconds(60)));
    const Entity entity = play(hum, PlaybackSettings::LOOP);
    app.update(Duration::zero());
    const ALuint al_source = source(entity);

    // Each time the offset falls back, the source has wrapped past its end.
    int wraps = 0;
    ALfloat previous = 0.0f;
    ASSERT_TRUE(run_until([&] {
        const ALfloat offset = source_float(al_source, AL_SEC_OFFSET);
        // The comparison adds 1 each time the offset drops below the previous reading.
        wraps += offset < previous;
        previous = offset;
        return wraps >= 3;
    }));
    ASSERT_TRUE(app.world().contains(entity));
    // Looping is done by AL on the same source: the output never swaps it for a new one.
    EXPECT_EQ(output().source(entity), al_source);
    EXPECT_EQ(source_state(al_source), AL_PLAYING);
    EXPECT_EQ(app.world().get<PlaybackState>(entity)->stage, PlaybackStage::Playing);
}

TEST_F(OpenAl, SettingsReachTheSourceEveryFrame) {
    struct Case {
        PlaybackSettings settings;
        float global;
        ALfloat gain;
        ALfloat pitch;
        ALint looping;
        ALint state;
    };
    // Each case lists the settings and global volume, then the gain, pitch, looping flag and state
    // expected on the source. Gain is volume times global, so 0.8 × 0.5 gives 0.4. A negative
    // volume or speed gives 0, and the paused case is expected in AL_PAUSED.
    const std::vector<Case> cases{
        {{.mode = PlaybackMode::Once, .volume = 0.8f, .speed = 1.5f}, 0.5f, 0.4f, 1.5f, AL_FALSE, AL_PLAYING},
        {{.mode = PlaybackMode::Loop, .volume = 0.25f, .speed = 0.5f}, 1.0f, 0.25f, 0.5f, AL_TRUE, AL_PLAYING},
        {{.mode = PlaybackMode::Loop, .volume = 1.0f, .speed = 2.0f, .paused = true},
         1.0f,
         1.0f,
         2.0f,
         AL_TRUE,
         AL_PAUSED},
        {{.mode = PlaybackMode::Despawn, .volume = 1.0f, .speed = 1.0f}, 0.0f, 0.0f, 1.0f, AL_FALSE, AL_PLAYING},
        {{.mode = PlaybackMode::Loop, .volume = -1.0f, .speed = -2.0f}, 1.0f, 0.0f, 0.0f, AL_TRUE, AL_PLAYING},
    };
    // A long tone decoded whole and the music, which streams and so loops by its stream, not by AL.
    std::ifstream music_file(default_assets_root() / "sounds/Acoustic Circuits02.ogg", std::ios::binary);
    LoadResult<AudioSource> music = load_ogg(Bytes(std::istreambuf_iterator<char>(music_file), {}));
    ASSERT_TRUE(std::holds_alternative<AudioSource>(music));
    // The music must come out streamed so that the loop below covers both kinds of sound.
    ASSERT_TRUE(std::get<AudioSource>(music).streamed());
    std::vector<AudioSource> kinds;
    // At 30 s the tone is still playing through every case.
    kinds.push_back(tone(std::chrono::seconds(30)));
    kinds.push_back(std::move(std::get<AudioSource>(music)));
    for (AudioSource& sound : kinds) {
        SCOPED_TRACE(sound.streamed() ? "streamed" : "whole");
        const bool streamed = sound.streamed();
        // Each sound starts once and is then reconfigured in place. Because the cases run in order
        // on one source, the fourth case has to resume what the third paused.
        const Entity entity = play(sounds().add(std::move(sound)), PlaybackSettings::ONCE);
        app.update(Duration::zero());
        const ALuint al_source = source(entity);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "volume " << c.settings.volume << " global " << c.global);
            *app.world().get<PlaybackSettings>(entity) = c.settings;
            app.world().resource<GlobalVolume>()->volume = c.global;
            app.update(milliseconds(16));
            // New settings never replace the source; they are applied to the one already there.
            ASSERT_EQ(output().source(entity), al_source);
            EXPECT_FLOAT_EQ(source_float(al_source, AL_GAIN), c.gain);
            EXPECT_FLOAT_EQ(source_float(al_source, AL_PITCH), c.pitch);
            ALint looping = -1;
            alGetSourcei(al_source, AL_LOOPING, &looping);
            // A streamed sound loops by refilling its queue, so AL_LOOPING stays false even in
            // loop mode.
            EXPECT_EQ(looping, streamed ? AL_FALSE : c.looping);
            EXPECT_EQ(source_state(al_source), c.state);
        }
        // Despawning this entity means the next kind of sound is checked on a fresh entity and
        // source.
        app.world().despawn(entity);
    }
}

TEST_F(OpenAl, PausedFromTheStartWaitsForResume) {
    const Entity entity = play(sounds().add(tone(milliseconds(50))), {.mode = PlaybackMode::Despawn, .paused = true});
    app.update(Duration::zero());
    const ALuint al_source = source(entity);
    for (int i = 0; i < 20; ++i) {
        // Sleeping lets the real-time mixer run, so a source that was wrongly playing would have
        // moved on. Twenty passes of 10 ms are four times this 50 ms tone.
        std::this_thread::sleep_for(milliseconds(10));
        app.update(milliseconds(10));
    }
    ASSERT_TRUE(app.world().contains(entity));
    // Paused from the start, the source is created but never played, so AL still reports its
    // initial state.
    EXPECT_EQ(source_state(al_source), AL_INITIAL);
    EXPECT_EQ(source_float(al_source, AL_SEC_OFFSET), 0.0f);

    app.world().get<PlaybackSettings>(entity)->paused = false;
    EXPECT_TRUE(run_until([&] { return !app.world().contains(entity); }));
}

TEST_F(OpenAl, StartsOnlyOnceItsSourceIsLoaded) {
    const Handle<AudioSource> pending = sounds().reserve();
    const Entity entity = play(pending, PlaybackSettings::ONCE);
    app.update(Duration::zero());
    app.update(milliseconds(16));
    // While the id has no sound, no source is created and the stage stays Waiting.
    EXPECT_FALSE(output().source(entity));
    EXPECT_EQ(app.world().get<PlaybackState>(entity)->stage, PlaybackStage::Waiting);

    sounds().insert(pending.id(), tone(milliseconds(100)));
    // One frame after the sound arrives, the source exists and plays.
    app.update(milliseconds(16));
    EXPECT_EQ(source_state(source(entity)), AL_PLAYING);

    // A once sound ends with its source freed and its entity still there.
    const ALuint al_source = source(entity);
    ASSERT_TRUE(run_until([&] { return app.world().get<PlaybackState>(entity)->stage == PlaybackStage::Ended; }));
    EXPECT_TRUE(app.world().contains(entity));
    // When a once sound ends, its source is deleted but the entity and its PlaybackState stay.
    EXPECT_FALSE(output().source(entity));
    EXPECT_EQ(alIsSource(al_source), AL_FALSE);
}

TEST_F(OpenAl, GoneEntityStopsAndFreesItsSource) {
    const Entity despawned = play(sounds().add(tone(milliseconds(100))), PlaybackSettings::LOOP);
    const Entity silenced = play(sounds().add(tone(milliseconds(100))), PlaybackSettings::LOOP);
    app.update(Duration::zero());
    const ALuint first = source(despawned);
    const ALuint second = source(silenced);

    app.world().despawn(despawned);
    // Despawning the entity and removing only its AudioPlayer both free the source on the next
    // update.
    app.world().remove<AudioPlayer>(silenced);
    app.update(milliseconds(16));
    EXPECT_EQ(alIsSource(first), AL_FALSE);
    EXPECT_EQ(alIsSource(second), AL_FALSE);
    EXPECT_FALSE(output().source(despawned));
    EXPECT_FALSE(output().source(silenced));
}

TEST_F(OpenAl, BufferStaysWhileASourcePlaysItsFreedSound) {
    Handle<AudioSource> hum = sounds().add(tone(milliseconds(100)));
    const AssetId<AudioSource> id = hum.id();
    // A weak handle does not keep the asset alive, so dropping hum below leaves no holder, and
    // free_unused removes the asset.
    const Entity entity = play(hum.weak(), PlaybackSettings::LOOP);
    app.update(Duration::zero());
    const ALuint buffer = output().uploaded(id).value_or(0);

    hum = {};
    sounds().free_unused();
    ASSERT_FALSE(sounds().contains(id));
    app.update(milliseconds(16));
    // The asset is gone, yet its buffer stays because a source is still playing it.
    EXPECT_EQ(alIsBuffer(buffer), AL_TRUE);
    EXPECT_EQ(source_state(source(entity)), AL_PLAYING);

    app.world().despawn(entity);
    app.update(milliseconds(16));
    // Once the last source using it is gone, the buffer is deleted and uploaded no longer reports
    // it.
    EXPECT_EQ(alIsBuffer(buffer), AL_FALSE);
    EXPECT_FALSE(output().uploaded(id));
}

}  // namespace
}  // namespace fw::audio_test
