#include "framework/assets/asset_plugin.hpp"

#include "framework/assets/audio_source.hpp"
#include "framework/assets/font.hpp"
#include "framework/assets/font_loader.hpp"
#include "framework/assets/image.hpp"
#include "framework/assets/ogg_loader.hpp"
#include "framework/assets/png_loader.hpp"
#include "framework/assets/shader.hpp"
#include "framework/assets/shader_loader.hpp"

namespace fw {

void AssetPlugin::build(App& app) {
    app.insert_resource(AssetServer(root_));
    add_asset_loader<Image>(app, load_png);
    add_asset_loader<Font>(app, load_font);
    add_asset_loader<AudioSource>(app, load_ogg);
    add_asset_loader<Shader>(app, load_shader);
}

}  // namespace fw
