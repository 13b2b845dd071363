#pragma once

#include "framework/assets/asset_server.hpp"
#include "framework/assets/font.hpp"
#include "framework/assets/handle.hpp"

namespace menu {

// The game's one font, "GeistMono-Regular.otf", requested from the asset server.
fw::Handle<fw::Font> load_ui_font(const fw::AssetServer& assets);

}  // namespace menu
