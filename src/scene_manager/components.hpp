#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <string_view>

#include "framework/core/timer.hpp"

namespace scene_manager {

// Event: every weldable entity that is not pending is welded, and there is at least one.
struct FinishEvent {};

// Component: not active yet: spawned hidden and left out by the interaction systems.
struct Pending {};

// Component: reveals its pending entity when the timer finishes.
struct SpawnDelay {
    fw::Timer timer{};
};

// Component: reveals its pending entity after `count` finish events have passed.
struct SpawnOnFinished {
    std::uint64_t count = 0;
};

// Component: the assembly attaches to the receiver whose `Connection` has this `id`, and
// then sits at `offset` under it.
struct ConnectTo {
    std::uint64_t id = 0;
    glm::vec2 offset{};
};

// Component: a receiver that assemblies with the same `id` attach to.
struct Connection {
    std::uint64_t id = 0;
};

// Component: the picture shown once the entity is welded.
struct SwitchOnWeld {
    std::string_view image{};
};

// Component: the one screen text of the score: section 0 the accuracy, section 1 the
// progress or the prompt to continue.
struct ScoreUI {};

}  // namespace scene_manager
