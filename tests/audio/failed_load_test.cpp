#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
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

// A sound whose file is missing or cannot be decoded, a short one or the long music with a
// damaged header, is one line naming it and ends in the frame its failure arrives, on either
// backend: despawned in despawn mode, stopped in the others.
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
             ASSERT_NE(app.world().resource<openal::SoundDevice>()->output(), nullptr) << "no OpenAL null device";
         }},
    };
    const test_support::TempDir assets;
    assets.write("sounds/broken.ogg", "not a sound");
    assets.write("sounds/empty.ogg", "");
    std::ifstream music_file(default_assets_root() / "sounds/Acoustic Circuits02.ogg", std::ios::binary);
    std::string music{std::istreambuf_iterator<char>(music_file), {}};
    ASSERT_GT(music.size(), 4096u);
    // Inside the page of the comment and set-up headers, which comes after the first 58 bytes.
    std::fill(music.begin() + 1000, music.begin() + 1100, '\xff');
    assets.write("sounds/damaged music.ogg", music);
    for (const Backend& backend : backends) {
        for (const std::string path :
             {"sounds/missing.ogg", "sounds/broken.ogg", "sounds/empty.ogg", "sounds/damaged music.ogg"}) {
            SCOPED_TRACE(std::string(backend.name) + ", " + path);
            App app;
            app.add_plugins(AssetPlugin(assets.path()));
            backend.add(app);
            const AssetServer& server = *app.world().resource<AssetServer>();
            testing::internal::CaptureStderr();
            const Handle<AudioSource> sound = server.load<AudioSource>(path);
            const Entity despawned = app.world().spawn(AudioPlayer{sound}, PlaybackSettings::DESPAWN);
            const Entity once = app.world().spawn(AudioPlayer{sound}, PlaybackSettings::ONCE);
            const Entity loop = app.world().spawn(AudioPlayer{sound}, PlaybackSettings::LOOP);
            server.wait_idle();
            app.update(std::chrono::milliseconds(16));
            const std::string printed = testing::internal::GetCapturedStderr();
            EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << printed;
            EXPECT_NE(printed.find(path), std::string::npos) << printed;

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
