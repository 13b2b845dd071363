#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "framework/core/transform.hpp"
#include "framework/core/visibility.hpp"
#include "framework/ecs/entity.hpp"
#include "framework/ecs/hierarchy.hpp"
#include "framework/ecs/query.hpp"
#include "framework/ecs/system_param.hpp"

namespace fw {

// What one propagation last saw of the entities it propagates to, kept from frame to frame
// so that a frame computes only what changed since the last.
template <class Value, class Output>
struct PropagationMemory {
    // One entity as last seen: its own value, what it was left holding, its links.
    struct Seen {
        Entity entity;
        std::uint32_t frame = 0;    // the last frame it took part in; 0 for none
        std::uint32_t changed = 0;  // the last frame it was found changed
        Value value{};
        Output output{};
        std::optional<Entity> parent;
        std::vector<Entity> children;
    };

    std::vector<Seen> seen;  // by entity index
    std::vector<Entity> changed;
    std::uint32_t frame = 0;
    std::size_t taking_part = 0;  // how many entities took part in the last frame
    // The write counts of the value, output and link storages after the last frame.
    std::uint64_t value_writes = 0;
    std::uint64_t output_writes = 0;
    std::uint64_t link_writes = 0;
};

// What `propagate_transforms` keeps between frames.
using TransformMemory = PropagationMemory<Transform, GlobalTransform>;
// What `propagate_visibility` keeps between frames.
using VisibilityMemory = PropagationMemory<Visibility, ComputedVisibility>;

// Keeps every `GlobalTransform` at its parent's global times its local `Transform`, walking
// down from the entities with no parent; entities whose parent chain reaches no such root
// keep their old global. Only entities whose transform, global, parent or children changed
// since the last frame are computed again, with their descendants.
void propagate_transforms(Query<Entity, const Transform> locals, Query<const GlobalTransform> globals,
                          Query<Option<const Parent>, Option<const Children>> links,
                          Query<const Transform, GlobalTransform, Option<const Parent>, Option<const Children>> nodes,
                          Local<TransformMemory> memory);

// Keeps every `ComputedVisibility` in step with its `Visibility`: Hidden hides, Visible shows,
// Inherited follows the parent, and counts as shown without a parent that has visibility.
// Like transforms, only what changed since the last frame is computed again.
void propagate_visibility(
    Query<Entity, const Visibility> values, Query<const ComputedVisibility> computed,
    Query<Option<const Parent>, Option<const Children>> links,
    Query<const Visibility, ComputedVisibility, Option<const Parent>, Option<const Children>> nodes,
    Local<VisibilityMemory> memory);

// Sets every `GlobalTransform` from the roots down whatever changed: the whole computation
// that `propagate_transforms` keeps up to date.
void recompute_transforms(
    Query<Entity, const Transform, GlobalTransform, Option<const Children>, Without<Parent>> roots,
    Query<const Transform, GlobalTransform, const Parent, Option<const Children>> nodes);

// Sets every `ComputedVisibility` from the roots down whatever changed: the whole
// computation that `propagate_visibility` keeps up to date.
void recompute_visibility(
    Query<Entity, const Visibility, ComputedVisibility, Option<const Parent>, Option<const Children>> all,
    Query<const Visibility, ComputedVisibility, const Parent, Option<const Children>> nodes);

}  // namespace fw
