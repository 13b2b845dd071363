#pragma once

#include "framework/app/app.hpp"
#include "framework/assets/asset_plugin.hpp"
#include "framework/audio/audio_plugin.hpp"
#include "framework/core/core_plugin.hpp"
#include "framework/input/input_plugin.hpp"
#include "framework/render/render_plugin.hpp"
#include "framework/window/window_plugin.hpp"
#include "src/main/assemble.hpp"

namespace game::test_support {

// The whole game as the program assembles it, on the headless platform in place of the
// windowed one: a virtual window, null audio, render data but no renderer backend.
inline void assemble_headless(fw::App& app) {
    app.add_plugins(fw::CorePlugin{}, fw::WindowPlugin{}, fw::AssetPlugin{}, fw::InputPlugin{}, fw::AudioPlugin{},
                    fw::RenderPlugin{});
    assemble(app);
}

}  // namespace game::test_support
