#pragma once

#include <glm/vec2.hpp>
#include <vector>

namespace interactable {

// Component: the item counts toward completion; `welded` says whether it is fixed in place
// (welded onto a board, snapped onto its point, or attached to its slot).
struct Weldable {
    bool welded = false;
};

// Component: a board that parts are welded onto.
struct Board {};

// Component: a fixed snap point; the item snaps onto `point` once its translation comes
// closer than `radius`.
struct Connect {
    glm::vec2 point{};
    float radius = 0.0f;
};

// Component: the item's one goal position and its tolerance, for the accuracy score.
struct Target {
    glm::vec2 point{};
    float radius = 0.0f;
};

// Component: goal positions shared by the like items of one repeated part, and their
// tolerance, for the accuracy score. A copy owns its own list.
struct MultiTarget {
    std::vector<glm::vec2> points{};
    float radius = 0.0f;
};

// Component: while dragged, the item turns to follow its direction of motion.
struct RotateMoveDir {};

// Component: marks a sagging cable's mesh entity.
struct Physics {};

}  // namespace interactable
