#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "framework/app/app.hpp"
#include "framework/assets/asset_plugin.hpp"
#include "framework/assets/asset_server.hpp"
#include "framework/audio/audio_player.hpp"
#include "framework/audio/audio_plugin.hpp"
#include "framework/audio/playback_settings.hpp"
#include "framework/backends/openal/audio_output.hpp"
#include "framework/backends/openal/openal_plugin.hpp"
#include "tests/support/temp_dir.hpp"

namespace fw::audio_test {
namespace {

// A sound whose file is missing or cannot be decoded ends in the frame its failure arrives,
// on either backend: despawned in despawn mode, stopped in the others.
TEST(AFailedSound, EndsAtOnceOnEveryBackend) {
    struct Backend {
        const char* name;
        std::function<void(App&)> add;
    };
    const std::vector<Backend> backends{
        {"null audio", [](App& app) { app.add_plugins(AudioPlugin{}); }},
        {"OpenAL",
         [](App& app) {
             app.add_plugins(openal::OpenAlPlugin{});
             ASSERT_NE(app.world().resource<openal::AudioOutput>(), nullptr) << "no OpenAL null device";
         }},
    };
    const test_support::TempDir assets;
    assets.write("sounds/broken.ogg", "not a sound");
    for (const Backend& backend : backends) {
        for (const std::string path : {"sounds/missing.ogg", "sounds/broken.ogg"}) {
            SCOPED_TRACE(std::string(backend.name) + ", " + path);
            App app;
            app.add_plugins(AssetPlugin(assets.path()));
            backend.add(app);
            const AssetServer& server = *app.world().resource<AssetServer>();
            const Handle<AudioSource> sound = server.load<AudioSource>(path);
            const Entity despawned = app.world().spawn(AudioPlayer{sound}, PlaybackSettings::DESPAWN);
            const Entity once = app.world().spawn(AudioPlayer{sound}, PlaybackSettings::ONCE);
            const Entity loop = app.world().spawn(AudioPlayer{sound}, PlaybackSettings::LOOP);
            server.wait_idle();
            app.update(std::chrono::milliseconds(16));

            EXPECT_FALSE(app.world().contains(despawned));
            for (const Entity kept : {once, loop}) {
                ASSERT_TRUE(app.world().contains(kept));
                EXPECT_EQ(app.world().get<PlaybackState>(kept)->stage, PlaybackStage::Ended);
            }
        }
    }
}

}  // namespace
}  // namespace fw::audio_test
