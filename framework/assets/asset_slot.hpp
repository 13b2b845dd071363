#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "framework/assets/handle.hpp"
#include "framework/assets/load_result.hpp"
#include "framework/assets/load_state.hpp"
#include "framework/assets/load_workers.hpp"

namespace fw {

namespace detail {

// A load of type `T` that has finished, waiting for the store.
template <class T>
struct Arrival {
    std::uint64_t id = 0;
    std::string path;
    LoadResult<T> result;
};

// What the asset server keeps of one asset type: its loader, the assets it requested and the
// loads that finished. The bookkeeping is guarded by the server's lock, the arrivals by their own.
template <class T>
class AssetSlot final : public LoadTarget {
public:
    // The asset requested for a path; the weak keep-alive tells whether any strong handle is left.
    struct PathEntry {
        std::uint64_t id = 0;
        std::weak_ptr<StrongRef> keep_alive;
    };
    // One asset that the server requested.
    struct AssetRecord {
        std::string path;
        LoadState state = LoadState::Loading;
    };

    // The slot of a type that `loader` decodes, with handles made by `source`.
    AssetSlot(HandleSource<T> source, Loader<T> loader) : source(std::move(source)), loader_(std::move(loader)) {}

    void finish(std::uint64_t id, std::string path, FileContents file) override {
        LoadResult<T> result = decode(std::move(file));
        const std::lock_guard lock(arrivals_mutex_);
        arrivals_.push_back(Arrival<T>{id, std::move(path), std::move(result)});
    }

    // The loads that finished since the last call, in the order they finished.
    std::vector<Arrival<T>> take_arrivals() {
        const std::lock_guard lock(arrivals_mutex_);
        return std::exchange(arrivals_, {});
    }

    const HandleSource<T> source;
    std::unordered_map<std::string, PathEntry> by_path;
    std::unordered_map<std::uint64_t, AssetRecord> by_id;

private:
    LoadResult<T> decode(FileContents file) {
        if (LoadError* error = std::get_if<LoadError>(&file)) return std::move(*error);
        try {
            return loader_(std::move(std::get<Bytes>(file)));
        } catch (const std::exception& error) {
            // Chiefly out of memory for a file that claims a huge size.
            return LoadError{error.what()};
        }
    }

    const Loader<T> loader_;
    std::mutex arrivals_mutex_;
    std::vector<Arrival<T>> arrivals_;
};

}  // namespace detail

}  // namespace fw
