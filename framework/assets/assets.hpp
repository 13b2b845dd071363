#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "framework/assets/handle.hpp"

namespace fw {

// Resource: the store of every asset of type `T`. An asset lives while a strong handle to it
// exists; `free_unused` (run each frame) removes the rest. Each value carries a version that
// every write through `get_mut` raises, which is how consumers see that it changed.
template <class T>
class Assets {
public:
    // An empty store.
    Assets() : ids_(std::make_shared<detail::AssetIds>()) {}
    // A copy would share the ids and split the assets between two stores.
    Assets(const Assets&) = delete;
    Assets& operator=(const Assets&) = delete;
    Assets(Assets&&) noexcept = default;
    Assets& operator=(Assets&&) noexcept = default;

    // A strong handle to a new asset that has no value yet; `insert` gives it one later.
    Handle<T> reserve() { return handle_source().reserve(); }

    // Makes this store's handles on other threads; the asset server reserves through it.
    HandleSource<T> handle_source() const { return HandleSource<T>(ids_); }

    // Stores a value and returns its strong handle.
    Handle<T> add(T value) {
        Handle<T> handle = reserve();
        insert(handle.id(), std::move(value));
        return handle;
    }

    // Sets the value of a live asset; false (and nothing stored) if the asset is gone.
    bool insert(AssetId<T> id, T value) {
        take_reserved();
        const auto entry = entries_.find(id.value);
        if (entry == entries_.end()) return false;
        entry->second.value = std::move(value);
        entry->second.failed = false;
        ++entry->second.version;
        return true;
    }

    // Notes that a live asset gets no value: its file failed to load.
    void set_failed(AssetId<T> id) {
        take_reserved();
        if (const auto entry = entries_.find(id.value); entry != entries_.end()) entry->second.failed = true;
    }
    // Whether the asset's file failed to load, so that it will get no value.
    bool failed(AssetId<T> id) const {
        const auto entry = entries_.find(id.value);
        return entry != entries_.end() && entry->second.failed;
    }

    // The asset's value, or nullptr while it has none or after it was freed.
    const T* get(AssetId<T> id) const {
        const auto entry = entries_.find(id.value);
        return entry == entries_.end() || !entry->second.value ? nullptr : &*entry->second.value;
    }
    // The value that `handle` names, or nullptr.
    const T* get(const Handle<T>& handle) const { return get(handle.id()); }

    // The asset's value for writing, marking it changed (and calling its `changing()`, if it
    // has one); nullptr while it has none.
    T* get_mut(AssetId<T> id) {
        const auto entry = entries_.find(id.value);
        if (entry == entries_.end() || !entry->second.value) return nullptr;
        ++entry->second.version;
        // A value that keeps what it found in its own contents forgets that before it changes.
        if constexpr (requires(T & value) { value.changing(); }) entry->second.value->changing();
        return &*entry->second.value;
    }
    // The value that `handle` names for writing, marking it changed; nullptr if it has none.
    T* get_mut(const Handle<T>& handle) { return get_mut(handle.id()); }

    // The asset's value for writing without marking it changed, for a consumer that frees what
    // it has taken from the value already; nullptr while it has none.
    T* get_mut_untracked(AssetId<T> id) {
        const auto entry = entries_.find(id.value);
        return entry == entries_.end() || !entry->second.value ? nullptr : &*entry->second.value;
    }

    // Whether the asset has a value.
    bool contains(AssetId<T> id) const { return get(id) != nullptr; }

    // Raised by every `insert` and `get_mut`; 0 for an asset that has no value.
    std::uint64_t version(AssetId<T> id) const {
        const auto entry = entries_.find(id.value);
        return entry == entries_.end() || !entry->second.value ? 0 : entry->second.version;
    }

    // The number of assets that have a value.
    std::size_t size() const {
        std::size_t count = 0;
        for (const auto& [id, entry] : entries_) count += entry.value.has_value();
        return count;
    }

    // Calls `f(id, value)` for every asset that has a value.
    template <class F>
    void for_each(F&& f) const {
        for (const auto& [id, entry] : entries_) {
            if (entry.value) f(AssetId<T>{id}, *entry.value);
        }
    }

    // Removes the assets whose last strong handle is gone and returns their ids.
    std::vector<AssetId<T>> free_unused() {
        const auto [reserved, dropped] = ids_->take_changes();
        for (const std::uint64_t id : reserved) entries_.emplace(id, Entry{});
        std::vector<AssetId<T>> freed;
        for (const std::uint64_t id : dropped) {
            if (entries_.erase(id) != 0) freed.push_back(AssetId<T>{id});
        }
        return freed;
    }

private:
    struct Entry {
        std::optional<T> value;
        std::uint64_t version = 0;
        bool failed = false;
    };

    // Takes up the ids handed out since, so that their assets can be given a value.
    void take_reserved() {
        for (const std::uint64_t reserved : ids_->take_reserved()) entries_.emplace(reserved, Entry{});
    }

    std::shared_ptr<detail::AssetIds> ids_;
    std::unordered_map<std::uint64_t, Entry> entries_;
};

}  // namespace fw
