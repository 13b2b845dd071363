/*
 * Tests the null audio backend, which moves playback forward by the durations passed to app.update
 * alone, with no device or wall clock involved. The fixture puts sounds straight into an asset
 * store, with no asset server or files. Each test spawns an entity carrying an AudioPlayer and
 * PlaybackSettings, steps fixed frames and reads the PlaybackState the plugin keeps on that
 * entity. The first update after a sound becomes available only starts it, and each later frame
 * adds its duration times the speed to the position. Because of that, positions and end frames can
 * be checked exactly.
 */
#include "framework/audio/null_audio.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "framework/app/app.hpp"
#include "framework/assets/assets.hpp"
#include "framework/audio/audio_plugin.hpp"
#include "tests/audio/tone.hpp"

namespace fw::audio_test {
namespace {

using std::chrono::milliseconds;

// A headless app with the null audio; sounds of 1000 frames a second last exactly their length.
class NullAudio : public ::testing::Test {
protected:
    NullAudio() {
        app.insert_resource(Assets<AudioSource>{});
        app.add_plugins(AudioPlugin{});
    }

    Assets<AudioSource>& sounds() { return *app.world().resource<Assets<AudioSource>>(); }
    // Each call adds a new asset, so two calls with equal lengths still give two separate handles.
    Handle<AudioSource> sound(const Duration length) { return sounds().add(tone(length, 100.0, 0.5, 1000)); }
    Entity play(const Handle<AudioSource>& handle, const PlaybackSettings settings) {
        // The settings become their own component on the entity, and tests later change that
        // component in place to pause or resume.
        return app.world().spawn(AudioPlayer{handle}, PlaybackSettings{settings});
    }
    const PlaybackState& state(const Entity entity) { return *app.world().get<PlaybackState>(entity); }
    // Runs `count` frames of `frame` each; the app's very first frame counts as 0.
    void frames(const int count, const Duration frame) {
        for (int i = 0; i < count; ++i) app.update(frame);
    }

    App app;
};

TEST_F(NullAudio, DespawnWhenDoneLivesForItsDurationOverItsSpeed) {
    struct Case {
        float speed;
        // This is the number of 50 ms frames after the start frame until the entity is gone. At
        // speed 4 the sound lasts 125 ms, and two frames reach only 100 ms, so it takes three.
        int frames_of_50ms;  // to the end of a 500 ms sound
    };
    for (const Case c : std::vector<Case>{{1.0f, 10}, {2.0f, 5}, {0.5f, 20}, {4.0f, 3}}) {
        SCOPED_TRACE(c.speed);
        const Entity entity = play(sound(milliseconds(500)), {.mode = PlaybackMode::Despawn, .speed = c.speed});
        // Position stays at zero through this frame, which is why the counts in the table begin
        // after it.
        frames(1, milliseconds(50));  // the start
        frames(c.frames_of_50ms - 1, milliseconds(50));
        // One frame short of the end, the entity is still there and still playing.
        ASSERT_TRUE(app.world().contains(entity));
        EXPECT_EQ(state(entity).stage, PlaybackStage::Playing);

        frames(1, milliseconds(50));
        EXPECT_FALSE(app.world().contains(entity));
    }
}

TEST_F(NullAudio, OnceStopsAndStaysWhileLoopStartsOver) {
    const Entity once = play(sound(milliseconds(300)), PlaybackSettings::ONCE);
    const Entity loop = play(sound(milliseconds(300)), PlaybackSettings::LOOP);
    frames(1, milliseconds(100));
    EXPECT_EQ(state(once).stage, PlaybackStage::Playing);
    EXPECT_EQ(state(once).length, milliseconds(300));

    // After the start frame, two 100 ms frames put both sounds at 200 ms.
    frames(2, milliseconds(100));
    EXPECT_EQ(state(once).position, milliseconds(200));
    EXPECT_EQ(state(loop).position, milliseconds(200));

    // At 300 ms both sounds reach their length. The once sound stops there and keeps that
    // position, while the loop wraps to 0 rather than showing 300.
    frames(1, milliseconds(100));
    EXPECT_EQ(state(once).stage, PlaybackStage::Ended);
    EXPECT_EQ(state(once).position, milliseconds(300));
    EXPECT_EQ(state(loop).stage, PlaybackStage::Playing);
    EXPECT_EQ(state(loop).position, milliseconds(0));

    frames(10, milliseconds(250));
    ASSERT_TRUE(app.world().contains(once));
    ASSERT_TRUE(app.world().contains(loop));
    EXPECT_EQ(state(once).stage, PlaybackStage::Ended);
    EXPECT_EQ(state(once).position, milliseconds(300));
    EXPECT_EQ(state(loop).stage, PlaybackStage::Playing);
    // From 0, ten 250 ms frames add 2500 ms, and 2500 % 300 leaves the loop at 100 ms.
    EXPECT_EQ(state(loop).position, milliseconds(2500 % 300));
}

TEST_F(NullAudio, PausedHoldsUntilResumed) {
    const Entity entity = play(sound(milliseconds(200)), {.mode = PlaybackMode::Despawn, .paused = true});
    // Twenty 100 ms frames would pass the 200 ms length many times over, yet the position never
    // moves while paused. The stage reads Playing, not Waiting.
    frames(20, milliseconds(100));
    ASSERT_TRUE(app.world().contains(entity));
    EXPECT_EQ(state(entity).stage, PlaybackStage::Playing);
    EXPECT_EQ(state(entity).position, milliseconds(0));

    app.world().get<PlaybackSettings>(entity)->paused = false;
    // The start frame was already spent while paused, so the first frame after resuming goes
    // straight to 100 ms.
    frames(1, milliseconds(100));
    EXPECT_EQ(state(entity).position, milliseconds(100));
    frames(1, milliseconds(100));
    EXPECT_FALSE(app.world().contains(entity));
}

TEST_F(NullAudio, StartsOnlyOnceItsSourceIsLoaded) {
    // This handle's id has no sound behind it yet.
    const Handle<AudioSource> pending = sounds().reserve();
    const Entity entity = play(pending, PlaybackSettings::DESPAWN);
    frames(20, milliseconds(100));
    ASSERT_TRUE(app.world().contains(entity));
    EXPECT_EQ(state(entity).stage, PlaybackStage::Waiting);
    EXPECT_EQ(state(entity).position, milliseconds(0));

    // Filling the reserved id makes the handle the entity already holds resolve, with no respawn
    // needed.
    sounds().insert(pending.id(), tone(milliseconds(200), 100.0, 0.5, 1000));
    frames(1, milliseconds(100));  // the start
    frames(1, milliseconds(100));
    EXPECT_TRUE(app.world().contains(entity));
    frames(1, milliseconds(100));
    EXPECT_FALSE(app.world().contains(entity));
}

TEST_F(NullAudio, AnotherSoundStartsAfresh) {
    // A 100 ms sound ends on the second frame, and the third leaves it at Ended.
    const Entity entity = play(sound(milliseconds(100)), PlaybackSettings::ONCE);
    frames(3, milliseconds(100));
    ASSERT_EQ(state(entity).stage, PlaybackStage::Ended);

    const Handle<AudioSource> next = sound(milliseconds(400));
    // This replaces the entity's AudioPlayer. The state then takes the new source and length, and
    // playback restarts from the start frame, not from the old 100 ms.
    app.world().insert(entity, AudioPlayer{next});
    frames(2, milliseconds(100));
    EXPECT_EQ(state(entity).stage, PlaybackStage::Playing);
    EXPECT_EQ(state(entity).source, next.id());
    EXPECT_EQ(state(entity).length, milliseconds(400));
    EXPECT_EQ(state(entity).position, milliseconds(100));
}

// The plugin supplies a volume of 1.0 only when none is present, and leaves a GlobalVolume
// inserted earlier, here 0.25, as it is.
TEST(AudioPlugin, KeepsAGlobalVolumeThatIsThere) {
    App fresh;
    fresh.add_plugins(AudioPlugin{});
    EXPECT_EQ(fresh.world().resource<GlobalVolume>()->volume, 1.0f);

    App quiet;
    quiet.insert_resource(GlobalVolume{0.25f});
    quiet.add_plugins(AudioPlugin{});
    EXPECT_EQ(quiet.world().resource<GlobalVolume>()->volume, 0.25f);
}

}  // namespace
}  // namespace fw::audio_test
