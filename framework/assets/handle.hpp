#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace fw {

// The identity of one asset in its store. Ids are never reused, so a stale id finds nothing.
template <class T>
struct AssetId {
    std::uint64_t value = 0;  // 0 names no asset

    // Whether the id names an asset at all.
    bool valid() const { return value != 0; }
    auto operator<=>(const AssetId&) const = default;
};

namespace detail {

// The ids of one store. Handles are made and dropped on any thread (the asset server makes
// them off the store's hands); the store takes up what happened at its next write.
class AssetIds {
public:
    // What happened since the store last looked: ids handed out and ids whose last strong
    // handle is gone, taken together so that no drop is seen before its id.
    struct Changes {
        std::vector<std::uint64_t> reserved;
        std::vector<std::uint64_t> dropped;
    };

    // A new id, noted for the store to take up.
    std::uint64_t reserve() {
        const std::lock_guard lock(mutex_);
        reserved_.push_back(next_);
        return next_++;
    }
    // Notes that the asset's last strong handle is gone.
    void drop(std::uint64_t id) {
        const std::lock_guard lock(mutex_);
        dropped_.push_back(id);
    }
    // The ids handed out since the last call; drops stay noted.
    std::vector<std::uint64_t> take_reserved() {
        const std::lock_guard lock(mutex_);
        return std::exchange(reserved_, {});
    }
    // Everything noted since the last call.
    Changes take_changes() {
        const std::lock_guard lock(mutex_);
        return {std::exchange(reserved_, {}), std::exchange(dropped_, {})};
    }

private:
    std::mutex mutex_;
    std::uint64_t next_ = 1;
    std::vector<std::uint64_t> reserved_;
    std::vector<std::uint64_t> dropped_;
};

// Shared by the strong handles of one asset; its end reports the asset to its store.
class StrongRef {
public:
    StrongRef(std::uint64_t id, std::shared_ptr<AssetIds> ids) : id_(id), ids_(std::move(ids)) {}
    StrongRef(const StrongRef&) = delete;
    StrongRef& operator=(const StrongRef&) = delete;
    ~StrongRef() { ids_->drop(id_); }

private:
    std::uint64_t id_;
    std::shared_ptr<AssetIds> ids_;
};

}  // namespace detail

// A reference to an asset of type `T`. A strong handle keeps the asset alive; a weak one only
// names it. Two handles are equal when they name the same asset.
template <class T>
class Handle {
public:
    // A handle that names no asset.
    Handle() = default;

    // The asset this handle names.
    AssetId<T> id() const { return id_; }
    // Whether this handle keeps its asset alive.
    bool is_strong() const { return strong_ != nullptr; }
    // A handle to the same asset that does not keep it alive.
    Handle weak() const { return Handle(id_, nullptr); }

    bool operator==(const Handle& other) const { return id_ == other.id_; }

    // A strong handle that shares `strong`'s keep-alive; used by the stores and the server.
    static Handle strong(AssetId<T> id, std::shared_ptr<detail::StrongRef> strong) {
        return Handle(id, std::move(strong));
    }
    // The keep-alive that strong handles of this asset share (nullptr for a weak handle).
    const std::shared_ptr<detail::StrongRef>& strong_ref() const { return strong_; }

private:
    Handle(AssetId<T> id, std::shared_ptr<detail::StrongRef> strong) : id_(id), strong_(std::move(strong)) {}

    AssetId<T> id_;
    std::shared_ptr<detail::StrongRef> strong_;
};

// Makes strong handles to new assets of one store, on any thread. The store takes a new
// asset up, still without a value, at its next `insert` or `free_unused`.
template <class T>
class HandleSource {
public:
    // A source that hands out the ids of the store that owns `ids`.
    explicit HandleSource(std::shared_ptr<detail::AssetIds> ids) : ids_(std::move(ids)) {}

    // A strong handle to a new asset that has no value yet.
    Handle<T> reserve() const {
        const AssetId<T> id{ids_->reserve()};
        return Handle<T>::strong(id, std::make_shared<detail::StrongRef>(id.value, ids_));
    }

private:
    std::shared_ptr<detail::AssetIds> ids_;
};

}  // namespace fw

template <class T>
struct std::hash<fw::AssetId<T>> {
    std::size_t operator()(fw::AssetId<T> id) const noexcept { return std::hash<std::uint64_t>{}(id.value); }
};
