#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "framework/app/app.hpp"
#include "framework/assets/asset_plugin.hpp"
#include "framework/audio/audio_plugin.hpp"
#include "framework/core/core_plugin.hpp"
#include "framework/input/input_plugin.hpp"
#include "framework/render/render_plugin.hpp"
#include "framework/window/window_plugin.hpp"
#include "src/main/assemble.hpp"

namespace game::test_support {

// The whole game on the headless platform (a virtual window, null audio, no renderer
// backend), run in a fresh working directory of its own, where its save files go.
class GameApp : public ::testing::Test {
protected:
    GameApp() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tinsel-game-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
        dir_ = pattern;
        home_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        app.add_plugins(fw::CorePlugin{}, fw::WindowPlugin{}, fw::AssetPlugin{}, fw::InputPlugin{}, fw::AudioPlugin{},
                        fw::RenderPlugin{});
        assemble(app);
    }
    ~GameApp() override {
        std::filesystem::current_path(home_);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    template <class R>
    R& resource() {
        R* found = app.world().resource<R>();
        if (!found) throw std::runtime_error("the game has no such resource");
        return *found;
    }

    fw::App app;

private:
    std::filesystem::path dir_;
    std::filesystem::path home_;
};

}  // namespace game::test_support
