#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace fw {

// The whole contents of an asset file.
using Bytes = std::vector<std::uint8_t>;

// Why a file could not be turned into an asset.
struct LoadError {
    std::string reason;
};

// What a loader makes of a file: the asset, or why there is none.
template <class T>
using LoadResult = std::variant<T, LoadError>;

// Turns a file's bytes into an asset of type `T`; runs on a loading thread.
template <class T>
using Loader = std::function<LoadResult<T>(Bytes bytes)>;

}  // namespace fw
