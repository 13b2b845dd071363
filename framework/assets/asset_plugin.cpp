/*
 * Sets up asset loading. `build` inserts an `AssetServer` with its loads held, a `First` system
 * that releases them in the second frame, the picture size limit and the four loaders with their
 * stores. `receive_images` delivers pictures as other types are delivered, but turns any picture
 * over the limit into a failed load.
 */
#include "framework/assets/asset_plugin.hpp"

#include <optional>
#include <string>

#include "framework/assets/audio_source.hpp"
#include "framework/assets/font.hpp"
#include "framework/assets/font_loader.hpp"
#include "framework/assets/image.hpp"
#include "framework/assets/ogg_loader.hpp"
#include "framework/assets/png_loader.hpp"
#include "framework/assets/shader.hpp"
#include "framework/assets/shader_loader.hpp"

namespace fw {

namespace {

// Lets the loading threads start in the second frame, and does nothing after it.
void release_loading_in_second_frame(Res<AssetServer> server, Local<int> frames) {
    // First call: 0 → 1, nothing. Second call: 1 → 2, release. Afterwards `*frames < 2` is false,
    // so the counter stops and the release happens only once.
    if (*frames < 2 && ++*frames == 2) server->release_loading();
}

}  // namespace

void receive_images(Res<AssetServer> server, ResMut<Assets<Image>> images, Res<ImageLimits> limits) {
    server->deliver(*images, [&](const Image& image) -> std::optional<std::string> {
        // Both sides may equal `max_side`. If `max_side` is 4096, a 4096 x 4097 picture fails with
        // a reason naming both sizes.
        if (image.width <= limits->max_side && image.height <= limits->max_side) return std::nullopt;
        return "picture larger than the graphics driver takes (" + std::to_string(image.width) + " x " +
               std::to_string(image.height) + ", at most " + std::to_string(limits->max_side) + ")";
    });
}

void AssetPlugin::build(App& app) {
    const AssetServer server(root_);
    // Copies share one server, so holding this copy also holds the one inserted next.
    server.hold_loading();
    app.insert_resource(server);
    app.add_systems(First, release_loading_in_second_frame);
    // A renderer added before may have published its limit already.
    if (!app.world().resource<ImageLimits>()) app.insert_resource(ImageLimits{});
    // `add_asset_loader` fails without the server resource, which is why the server is inserted
    // above first.
    add_asset_loader<Image>(app, load_png, receive_images);
    add_asset_loader<Font>(app, load_font);
    add_asset_loader<AudioSource>(app, load_ogg);
    add_asset_loader<Shader>(app, load_shader);
}

}  // namespace fw
