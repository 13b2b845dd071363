/*
 * Loads each of the game's five effect files through the asset server and plays it in despawn mode
 * on the OpenAL backend. For each one the order is load request, spawn, wait_idle, then one
 * update, after which the decoded clip is read from the asset store and its format and length are
 * checked. A further update comes before the entity's AL source is looked up and expected to be
 * playing. Finally the app is run until the entity is gone.
 */
#include <AL/al.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "framework/app/app.hpp"
#include "framework/assets/asset_plugin.hpp"
#include "framework/assets/asset_server.hpp"
#include "framework/assets/assets.hpp"
#include "framework/audio/audio_player.hpp"
#include "framework/audio/playback_settings.hpp"
#include "framework/backends/openal/audio_output.hpp"
#include "framework/backends/openal/openal_plugin.hpp"
#include "tests/support/run_until.hpp"

namespace fw::audio_test {
namespace {

using std::chrono::milliseconds;

// The game's sound effects load from the assets folder and each plays to its end on OpenAL.
TEST(GeneratedSounds, LoadAndPlayToTheirEnd) {
    App app;
    app.add_plugins(AssetPlugin{}, openal::OpenAlPlugin{});
    ASSERT_NE(app.world().resource<openal::SoundDevice>()->output(), nullptr) << "no OpenAL null device";

    for (const std::string name : {"pickup", "drop", "weld", "click", "unweld"}) {
        SCOPED_TRACE(name);
        const Handle<AudioSource> sound =
            app.world().resource<AssetServer>()->load<AudioSource>("sounds/" + name + ".ogg");
        const Entity entity = app.world().spawn(AudioPlayer{sound}, PlaybackSettings::DESPAWN);
        // This blocks until the background load has finished, so the update after it works with
        // the loaded clip rather than a pending one.
        app.world().resource<AssetServer>()->wait_idle();
        app.update(milliseconds(16));

        const AudioSource* decoded = app.world().resource<Assets<AudioSource>>()->get(sound);
        ASSERT_NE(decoded, nullptr) << "not loaded";
        EXPECT_EQ(decoded->sample_rate, 44'100u);
        EXPECT_EQ(decoded->channels, 1u);
        // Effects are short: decoded whole, never streamed.
        EXPECT_FALSE(decoded->streamed());
        // Samples are interleaved across channels, so for these mono clips their count equals the
        // frame count; a stereo clip would hold twice as many.
        EXPECT_EQ(decoded->samples.size(), decoded->frames());
        // At 44100 Hz these bounds span 882 to 26460 frames.
        EXPECT_GT(decoded->duration(), milliseconds(20));
        EXPECT_LT(decoded->duration(), milliseconds(600));
        app.update(milliseconds(16));
        ASSERT_TRUE(app.world().contains(entity));
        const auto source = app.world().resource<openal::SoundDevice>()->output()->source(entity);
        ASSERT_TRUE(source.has_value());
        ALint state = 0;
        alGetSourcei(*source, AL_SOURCE_STATE, &state);
        EXPECT_EQ(state, AL_PLAYING);

        // The test passes only if run_until reports the entity despawned, which happens once its
        // sound has played out.
        EXPECT_TRUE(test_support::run_until(app, [&] { return !app.world().contains(entity); }));
    }
}

}  // namespace
}  // namespace fw::audio_test
