#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "framework/app/app.hpp"
#include "framework/assets/asset_plugin.hpp"
#include "framework/audio/audio_plugin.hpp"
#include "framework/core/core_plugin.hpp"
#include "framework/input/input_plugin.hpp"
#include "framework/render/render_plugin.hpp"
#include "framework/window/window_plugin.hpp"
#include "src/main/assemble.hpp"
#include "tests/support/temp_dir.hpp"

namespace game::test_support {

// The whole game on the headless platform (a virtual window, null audio, no renderer
// backend), run in a fresh working directory of its own, where its save files go.
class GameApp : public ::testing::Test {
protected:
    GameApp() : home_(std::filesystem::current_path()) {
        std::filesystem::current_path(dir_.path());
        app.add_plugins(fw::CorePlugin{}, fw::WindowPlugin{}, fw::AssetPlugin{}, fw::InputPlugin{}, fw::AudioPlugin{},
                        fw::RenderPlugin{});
        assemble(app);
    }
    ~GameApp() override { std::filesystem::current_path(home_); }

    template <class R>
    R& resource() {
        R* found = app.world().resource<R>();
        if (!found) throw std::runtime_error("the game has no such resource");
        return *found;
    }

    fw::App app;

private:
    fw::test_support::TempDir dir_;
    std::filesystem::path home_;
};

}  // namespace game::test_support
