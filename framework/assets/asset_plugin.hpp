#pragma once

#include <filesystem>
#include <utility>

#include "framework/app/app.hpp"
#include "framework/app/plugin.hpp"
#include "framework/assets/asset_server.hpp"
#include "framework/assets/assets.hpp"
#include "framework/assets/image.hpp"
#include "framework/assets/load_result.hpp"
#include "framework/ecs/fail.hpp"
#include "framework/ecs/system_param.hpp"
#include "framework/ecs/type_info.hpp"

namespace fw {

// Frees the assets of a store without a loader once no strong handle holds them.
template <class T>
void free_unused_assets(ResMut<Assets<T>> assets) {
    assets->free_unused();
}

// Frees what is no longer held and takes the finished loads of `T` into their store.
template <class T>
void receive_assets(Res<AssetServer> server, ResMut<Assets<T>> assets) {
    server->deliver(*assets);
}

// Takes the finished picture loads into their store as `receive_assets` does; a picture wider
// or taller than `limits` allow fails to load.
void receive_images(Res<AssetServer> server, ResMut<Assets<Image>> images, Res<ImageLimits> limits);

// Adds the store `Assets<T>` for values that code adds, freed each frame in `First`. Adding
// it again, or for a type that has a loader, changes nothing.
template <class T>
void add_asset(App& app) {
    if (app.world().resource<Assets<T>>()) return;
    app.insert_resource(Assets<T>{});
    app.add_systems(First, free_unused_assets<T>);
}

// Adds the store `Assets<T>` and the loader that `AssetServer::load<T>` decodes files of `T`
// with, and `receive`, which takes the finished loads into the store in `First`; needs the
// `AssetPlugin`. The store must not exist yet.
template <class T, class... P>
void add_asset_loader(App& app, Loader<T> loader, void (*receive)(P...)) {
    AssetServer* server = app.world().resource<AssetServer>();
    if (!server) fail("the loader of `" + type_name<T>() + "` needs the AssetPlugin");
    if (app.world().resource<Assets<T>>()) fail("`" + type_name<T>() + "` has a store already; add its loader first");
    const Assets<T>& store = app.world().insert_resource(Assets<T>{});
    server->register_loader<T>(store.handle_source(), std::move(loader));
    app.add_systems(First, receive);
}
// The same, the loads taken in by `receive_assets<T>`.
template <class T>
void add_asset_loader(App& app, Loader<T> loader) {
    add_asset_loader<T>(app, std::move(loader), receive_assets<T>);
}

// The asset server with the loaders of pictures (PNG), fonts, sounds (Ogg Vorbis) and
// shader text, and their stores. Files asked for before the second frame are read from its
// start: they could only arrive in a later frame anyway, and decoding beside the first frame
// slows the drawing and showing of it on a software renderer.
class AssetPlugin : public Plugin {
public:
    // Loads from the `assets` folder next to the program.
    AssetPlugin() : AssetPlugin(default_assets_root()) {}
    // Loads from `root`.
    explicit AssetPlugin(std::filesystem::path root) : root_(std::move(root)) {}

    // Inserts the server, holding its loads until the second frame, and adds the four stores
    // with their loaders.
    void build(App& app) override;

private:
    std::filesystem::path root_;
};

}  // namespace fw
