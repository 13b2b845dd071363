#pragma once

#include <tuple>

namespace fw {

// Components that the world adds, default-made, whenever a `T` is inserted on an entity
// that lacks them. Specialise next to `T`: `using type = std::tuple<GlobalTransform>;`.
template <class T>
struct RequiredComponents {
    using type = std::tuple<>;
};

}  // namespace fw
