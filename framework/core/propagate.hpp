#pragma once

#include "framework/core/transform.hpp"
#include "framework/core/visibility.hpp"
#include "framework/ecs/entity.hpp"
#include "framework/ecs/hierarchy.hpp"
#include "framework/ecs/query.hpp"

namespace fw {

// Sets every `GlobalTransform` to its parent's global times its local `Transform`, walking
// down from the entities with no parent. Entities whose parent chain reaches no such root
// keep their old global.
void propagate_transforms(
    Query<Entity, const Transform, GlobalTransform, Option<const Children>, Without<Parent>> roots,
    Query<const Transform, GlobalTransform, const Parent, Option<const Children>> nodes);

// Sets every `ComputedVisibility` from its `Visibility`: Hidden hides, Visible shows,
// Inherited follows the parent, and counts as shown without a parent that has visibility.
void propagate_visibility(
    Query<Entity, const Visibility, ComputedVisibility, Option<const Parent>, Option<const Children>> all,
    Query<const Visibility, ComputedVisibility, const Parent, Option<const Children>> nodes);

}  // namespace fw
