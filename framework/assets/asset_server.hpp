#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "framework/assets/asset_slot.hpp"
#include "framework/assets/assets.hpp"
#include "framework/assets/handle.hpp"
#include "framework/assets/load_result.hpp"
#include "framework/assets/load_state.hpp"
#include "framework/assets/load_workers.hpp"
#include "framework/ecs/fail.hpp"
#include "framework/ecs/type_info.hpp"

namespace fw {

namespace detail {
// Prints the one line on standard error that tells of a failed load; it names the assets
// folder when `root` is given.
void report_failed_load(std::string_view path, std::string_view reason, const std::filesystem::path* root);
}  // namespace detail

// The `assets` folder next to the running program.
std::filesystem::path default_assets_root();

// Resource: loads asset files by path on loading threads. `load` hands out a handle at once;
// the value arrives in its `Assets<T>` store at the start of a later frame, when the type's
// system calls `deliver`. Copies share one server.
class AssetServer {
public:
    // A server that reads files under `root` on `threads` loading threads.
    explicit AssetServer(std::filesystem::path root, std::size_t threads = 2);

    // Makes `load<T>` decode files with `loader`, reserving handles from `source`. One loader per type.
    template <class T>
    void register_loader(HandleSource<T> source, Loader<T> loader) {
        const std::lock_guard lock(shared_->mutex);
        std::unique_ptr<detail::LoadTarget>& slot = shared_->slots[typeid(T)];
        if (slot) fail("asset type `" + type_name<T>() + "` already has a loader");
        slot = std::make_unique<detail::AssetSlot<T>>(std::move(source), std::move(loader));
    }

    // A strong handle to the asset at `path`, relative to the assets root. While an asset of
    // the path is loading or loaded and any strong handle to it is left, that asset again.
    template <class T>
    Handle<T> load(std::string_view path) const {
        const std::lock_guard lock(shared_->mutex);
        detail::AssetSlot<T>& slot = slot_of<T>();
        std::string key(path);
        if (const auto known = slot.by_path.find(key); known != slot.by_path.end()) {
            if (auto keep_alive = known->second.keep_alive.lock()) {
                return Handle<T>::strong(AssetId<T>{known->second.id}, std::move(keep_alive));
            }
        }
        Handle<T> handle = slot.source.reserve();
        slot.by_path[key] = {handle.id().value, handle.strong_ref()};
        slot.by_id[handle.id().value] = {key, LoadState::Loading};
        shared_->workers.push(slot, handle.id().value, std::move(key));
        return handle;
    }

    // Where the load of asset `id` stands.
    template <class T>
    LoadState load_state(AssetId<T> id) const {
        const std::lock_guard lock(shared_->mutex);
        const auto slot = shared_->slots.find(typeid(T));
        if (slot == shared_->slots.end()) return LoadState::NotLoaded;
        const auto& by_id = static_cast<const detail::AssetSlot<T>&>(*slot->second).by_id;
        const auto record = by_id.find(id.value);
        return record == by_id.end() ? LoadState::NotLoaded : record->second.state;
    }
    // Where the load of the asset that `handle` names stands.
    template <class T>
    LoadState load_state(const Handle<T>& handle) const {
        return load_state(handle.id());
    }

    // The path that asset `id` was loaded from, or "" for an asset that the server did not load.
    template <class T>
    std::string path(AssetId<T> id) const {
        const std::lock_guard lock(shared_->mutex);
        const auto slot = shared_->slots.find(typeid(T));
        if (slot == shared_->slots.end()) return {};
        const auto& by_id = static_cast<const detail::AssetSlot<T>&>(*slot->second).by_id;
        const auto record = by_id.find(id.value);
        return record == by_id.end() ? std::string() : record->second.path;
    }

    // Leaves the files asked for unread until `release_loading`; they stay loading.
    void hold_loading() const { shared_->workers.hold(); }
    // Lets the loading threads read and decode the files asked for.
    void release_loading() const { shared_->workers.release(); }
    // Releases a hold and blocks until every requested file has been read and decoded; the
    // next `deliver` takes them in.
    void wait_idle() const { shared_->workers.wait_idle(); }

    // Frees the store's assets that no strong handle holds and forgets their paths, then puts
    // the loads of `T` that finished into the store. A load whose asset was freed is dropped;
    // a failed one prints one line on standard error (the first also names the assets folder)
    // and is marked failed in the store. Called once per frame by the type's system in
    // `First`.
    template <class T>
    void deliver(Assets<T>& store) const {
        deliver(store, [](const T&) { return std::optional<std::string>(); });
    }
    // As `deliver`, but a value for which `refuse(value)` gives a reason fails to load for that
    // reason, as a file that could not be decoded does.
    template <class T, class Refuse>
    void deliver(Assets<T>& store, Refuse&& refuse) const {
        const std::vector<AssetId<T>> freed = store.free_unused();
        const std::lock_guard lock(shared_->mutex);
        detail::AssetSlot<T>& slot = slot_of<T>();
        for (const AssetId<T> id : freed) forget(slot, id.value);
        for (detail::Arrival<T>& arrival : slot.take_arrivals()) {
            const auto record = slot.by_id.find(arrival.id);
            if (const T* value = std::get_if<T>(&arrival.result)) {
                if (std::optional<std::string> reason = refuse(*value)) arrival.result = LoadError{std::move(*reason)};
            }
            if (LoadError* error = std::get_if<LoadError>(&arrival.result)) {
                // The first failure says where the files are looked for, for a program started
                // away from its assets.
                detail::report_failed_load(arrival.path, error->reason,
                                           std::exchange(shared_->root_named, true) ? nullptr : &shared_->root);
                store.set_failed(AssetId<T>{arrival.id});
                if (record != slot.by_id.end()) record->second.state = LoadState::Failed;
                continue;
            }
            const bool live = store.insert(AssetId<T>{arrival.id}, std::move(std::get<T>(arrival.result)));
            if (live && record != slot.by_id.end()) record->second.state = LoadState::Loaded;
        }
    }

private:
    // What copies of the server share.
    struct Shared {
        Shared(std::filesystem::path root, std::size_t threads) : root(std::move(root)), workers(this->root, threads) {}

        const std::filesystem::path root;  // absolute
        std::mutex mutex;
        bool root_named = false;  // by a failed load
        std::unordered_map<std::type_index, std::unique_ptr<detail::LoadTarget>> slots;
        detail::LoadWorkers workers;  // last, so the threads stop before the slots go
    };

    template <class T>
    detail::AssetSlot<T>& slot_of() const {
        const auto slot = shared_->slots.find(typeid(T));
        if (slot == shared_->slots.end()) fail("no loader for asset type `" + type_name<T>() + "`");
        return static_cast<detail::AssetSlot<T>&>(*slot->second);
    }

    template <class T>
    static void forget(detail::AssetSlot<T>& slot, std::uint64_t id) {
        const auto record = slot.by_id.find(id);
        if (record == slot.by_id.end()) return;
        // A newer asset of the same path keeps its place.
        const auto entry = slot.by_path.find(record->second.path);
        if (entry != slot.by_path.end() && entry->second.id == id) slot.by_path.erase(entry);
        slot.by_id.erase(record);
    }

    std::shared_ptr<Shared> shared_;
};

}  // namespace fw
