#pragma once

#include <filesystem>
#include <utility>

#include "framework/app/app.hpp"
#include "framework/assets/asset_plugin.hpp"
#include "framework/assets/asset_server.hpp"
#include "framework/audio/audio_plugin.hpp"
#include "framework/core/core_plugin.hpp"
#include "framework/input/input_plugin.hpp"
#include "framework/render/render_plugin.hpp"
#include "framework/window/window_plugin.hpp"
#include "src/main/assemble.hpp"

namespace game::test_support {

// The whole game as the program assembles it, on the headless platform in place of the
// windowed one: a virtual window, null audio, render data but no renderer backend. The
// files come from `assets`, by default the folder next to the program as the game's own.
inline void assemble_headless(fw::App& app, std::filesystem::path assets = fw::default_assets_root()) {
    app.add_plugins(fw::CorePlugin{}, fw::WindowPlugin{}, fw::AssetPlugin(std::move(assets)), fw::InputPlugin{},
                    fw::AudioPlugin{}, fw::RenderPlugin{});
    assemble(app);
}

}  // namespace game::test_support
