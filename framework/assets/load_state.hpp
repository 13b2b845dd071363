#pragma once

namespace fw {

// Where a requested asset stands.
enum class LoadState {
    NotLoaded,  // never requested from the server, or freed since
    Loading,
    Loaded,
    Failed,
};

}  // namespace fw
