#include "framework/core/propagate.hpp"

namespace fw {

namespace {

using TransformNodes = Query<const Transform, GlobalTransform, const Parent, Option<const Children>>;
using VisibilityNodes = Query<const Visibility, ComputedVisibility, const Parent, Option<const Children>>;

// A child is only walked into if it names the entity it was reached from as its parent: a
// damaged children list then cannot lead the walk round in a circle.
void propagate_transform_children(const TransformNodes& nodes, const Entity parent, const GlobalTransform& global,
                                  const Children* children) {
    if (!children) return;
    for (const Entity child : children->entities) {
        auto node = nodes.get(child);
        if (!node) continue;
        auto [transform, child_global, child_parent, grandchildren] = *node;
        if (child_parent.entity != parent) continue;
        child_global = global.mul(transform);
        propagate_transform_children(nodes, child, child_global, grandchildren);
    }
}

bool is_shown(const Visibility visibility, const bool parent_shown) {
    return visibility == Visibility::Visible || (visibility == Visibility::Inherited && parent_shown);
}

void propagate_visibility_children(const VisibilityNodes& nodes, const Entity parent, const bool parent_shown,
                                   const Children* children) {
    if (!children) return;
    for (const Entity child : children->entities) {
        auto node = nodes.get(child);
        if (!node) continue;
        auto [visibility, computed, child_parent, grandchildren] = *node;
        if (child_parent.entity != parent) continue;
        computed.visible = is_shown(visibility, parent_shown);
        propagate_visibility_children(nodes, child, computed.visible, grandchildren);
    }
}

}  // namespace

void propagate_transforms(
    Query<Entity, const Transform, GlobalTransform, Option<const Children>, Without<Parent>> roots,
    TransformNodes nodes) {
    for (auto [entity, transform, global, children] : roots) {
        global = GlobalTransform::from(transform);
        propagate_transform_children(nodes, entity, global, children);
    }
}

void propagate_visibility(
    Query<Entity, const Visibility, ComputedVisibility, Option<const Parent>, Option<const Children>> all,
    VisibilityNodes nodes) {
    for (auto [entity, visibility, computed, parent, children] : all) {
        // An entity under a parent with visibility is reached from that parent instead.
        if (parent && all.contains(parent->entity)) continue;
        computed.visible = is_shown(visibility, true);
        propagate_visibility_children(nodes, entity, computed.visible, children);
    }
}

}  // namespace fw
