#include "framework/core/propagate.hpp"

#include <algorithm>
#include <cstring>

namespace fw {

namespace {

bool is_shown(const Visibility visibility, const bool parent_shown) {
    return visibility == Visibility::Visible || (visibility == Visibility::Inherited && parent_shown);
}

// Each propagation's rule: what a root and a child hold, and whether an entity whose parent
// takes no part counts as a root or is left alone.
struct TransformRule {
    static constexpr bool parent_apart_makes_root = false;
    static GlobalTransform root(const Transform& local) { return GlobalTransform::from(local); }
    static GlobalTransform child(const GlobalTransform& parent, const Transform& local) { return parent.mul(local); }
};

struct VisibilityRule {
    static constexpr bool parent_apart_makes_root = true;
    static ComputedVisibility root(const Visibility visibility) { return {is_shown(visibility, true)}; }
    static ComputedVisibility child(const ComputedVisibility parent, const Visibility visibility) {
        return {is_shown(visibility, parent.visible)};
    }
};

// Bitwise equality: the same value written again is no change, a NaN over the same NaN
// neither, but -0 over 0 is one (it can give other bits further down).
template <class T>
bool same_bits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool lists(const Children* children, const Entity child) {
    return children && std::ranges::find(children->entities, child) != children->entities.end();
}

// One propagation over the queries of its system: finds what changed since the last frame
// and computes again the changed entities that the walk from the roots reaches, each with
// what lies below it.
template <class Rule, class Values, class Outputs, class Links, class Nodes, class Memory>
class Incremental {
public:
    Incremental(const Values& values, const Outputs& outputs, const Links& links, const Nodes& nodes, Memory& memory)
        : values_(values), outputs_(outputs), links_(links), nodes_(nodes), memory_(memory) {}

    void run() {
        const bool values_written = values_.writes() != memory_.value_writes;
        const bool outputs_written = outputs_.writes() != memory_.output_writes;
        const bool links_written = links_.writes() != memory_.link_writes;
        if (!values_written && !outputs_written && !links_written) return;
        find_changes(outputs_written, links_written);
        for (const Entity entity : memory_.changed) start_from(entity);
        memory_.value_writes = values_.writes();
        memory_.output_writes = outputs_.writes();
        memory_.link_writes = links_.writes();
    }

private:
    using Seen = typename Memory::Seen;

    // Compares every entity that takes part with what was seen of it, and lists the changed
    // ones in `memory_.changed`.
    void find_changes(const bool outputs_written, const bool links_written) {
        const std::uint32_t last = memory_.frame;
        now_ = ++memory_.frame;
        memory_.changed.clear();
        std::size_t kept = 0;
        std::size_t taking_part = 0;
        for (auto [entity, value] : values_) {
            if (entity.index >= memory_.seen.size()) memory_.seen.resize(entity.index + 1);
            Seen& seen = memory_.seen[entity.index];
            const bool known = seen.frame != 0 && seen.frame == last && seen.entity == entity;
            // A slot taken over by a new entity: the one before it is gone.
            if (!known && seen.frame != 0 && seen.frame == last) departed_.push_back(seen.entity);
            // Without writes to the outputs, one that took part still holds what it was left.
            const auto* output = known && !outputs_written ? &seen.output : outputs_.get(entity);
            if (!output) continue;
            ++taking_part;
            if (known) ++kept;
            bool changed = !known || !same_bits(seen.value, value) ||
                           (outputs_written && !same_bits(seen.output, *output));
            if (!known || links_written) changed = take_links(entity, seen) || changed;
            seen.entity = entity;
            seen.frame = now_;
            if (!changed) continue;
            seen.value = value;
            seen.output = *output;
            mark_changed(entity);
        }
        if (kept < memory_.taking_part) forget_departed(last);
        memory_.taking_part = taking_part;
    }

    // Records the entity's parent and children; true if they differ from those recorded.
    bool take_links(const Entity entity, Seen& seen) {
        const auto [parent, children] = *links_.get(entity);
        const std::optional<Entity> parent_entity = parent ? std::optional(parent->entity) : std::nullopt;
        const bool same_children = children ? seen.children == children->entities : seen.children.empty();
        if (seen.parent == parent_entity && same_children) return false;
        seen.parent = parent_entity;
        if (children) {
            seen.children = children->entities;
        } else {
            seen.children.clear();
        }
        return true;
    }

    void mark_changed(const Entity entity) {
        Seen& seen = memory_.seen[entity.index];
        if (seen.changed == now_) return;
        seen.changed = now_;
        memory_.changed.push_back(entity);
    }

    // Forgets the entities that took part in the last frame but no longer do. Where a parent
    // that takes no part makes a root, those that named one of them as parent may be roots now.
    void forget_departed(const std::uint32_t last) {
        for (Seen& seen : memory_.seen) {
            if (seen.frame != last) continue;
            seen.frame = 0;
            departed_.push_back(seen.entity);
        }
        if constexpr (Rule::parent_apart_makes_root) {
            for (const Seen& seen : memory_.seen) {
                if (seen.frame == now_ && seen.parent && std::ranges::find(departed_, *seen.parent) != departed_.end()) {
                    mark_changed(seen.entity);
                }
            }
        }
    }

    bool takes_part(const Entity entity) const { return values_.contains(entity) && outputs_.contains(entity); }

    // Computes the changed entity and what lies below it, if the walk from the roots reaches
    // it and no changed ancestor does that already.
    void start_from(const Entity entity) {
        auto node = nodes_.get(entity);
        if (!node) return;
        auto [value, output, parent, children] = *node;
        if (!parent || (!takes_part(parent->entity) && Rule::parent_apart_makes_root)) {
            output = Rule::root(value);
        } else if (reached_unchanged(entity)) {
            output = Rule::child(*outputs_.get(parent->entity), value);
        } else {
            return;
        }
        memory_.seen[entity.index].output = output;
        walk_children(entity, output, children);
    }

    // Whether the parent chain above `entity` reaches a root, every link listed in the
    // parent's children, and no entity on it changed. A chain that runs in a circle reaches
    // no root: it has no more links than there are entities taking part.
    bool reached_unchanged(const Entity entity) const {
        Entity at = entity;
        for (std::size_t steps = 0; steps <= memory_.taking_part; ++steps) {
            const Parent* parent = std::get<0>(*links_.get(at));
            if (!parent) return true;
            const Entity up = parent->entity;
            if (!takes_part(up)) return Rule::parent_apart_makes_root;
            if (!lists(std::get<1>(*links_.get(up)), at)) return false;
            if (memory_.seen[up.index].changed == now_) return false;
            at = up;
        }
        return false;
    }

    // A child is only walked into if it names the entity it was reached from as its parent:
    // a damaged children list then cannot lead the walk round in a circle.
    void walk_children(const Entity parent, const auto& parent_output, const Children* children) {
        if (!children) return;
        for (const Entity child : children->entities) {
            auto node = nodes_.get(child);
            if (!node) continue;
            auto [value, output, child_parent, grandchildren] = *node;
            if (!child_parent || child_parent->entity != parent) continue;
            output = Rule::child(parent_output, value);
            memory_.seen[child.index].output = output;
            walk_children(child, output, grandchildren);
        }
    }

    const Values& values_;
    const Outputs& outputs_;
    const Links& links_;
    const Nodes& nodes_;
    Memory& memory_;
    std::uint32_t now_ = 0;
    std::vector<Entity> departed_;
};

template <class Rule, class Values, class Outputs, class Links, class Nodes, class Memory>
void propagate_changes(const Values& values, const Outputs& outputs, const Links& links, const Nodes& nodes,
                       Memory& memory) {
    Incremental<Rule, Values, Outputs, Links, Nodes, Memory>(values, outputs, links, nodes, memory).run();
}

using TransformNodes = Query<const Transform, GlobalTransform, const Parent, Option<const Children>>;
using VisibilityNodes = Query<const Visibility, ComputedVisibility, const Parent, Option<const Children>>;

void recompute_transform_children(const TransformNodes& nodes, const Entity parent, const GlobalTransform& global,
                                  const Children* children) {
    if (!children) return;
    for (const Entity child : children->entities) {
        auto node = nodes.get(child);
        if (!node) continue;
        auto [transform, child_global, child_parent, grandchildren] = *node;
        if (child_parent.entity != parent) continue;
        child_global = global.mul(transform);
        recompute_transform_children(nodes, child, child_global, grandchildren);
    }
}

void recompute_visibility_children(const VisibilityNodes& nodes, const Entity parent, const bool parent_shown,
                                   const Children* children) {
    if (!children) return;
    for (const Entity child : children->entities) {
        auto node = nodes.get(child);
        if (!node) continue;
        auto [visibility, computed, child_parent, grandchildren] = *node;
        if (child_parent.entity != parent) continue;
        computed.visible = is_shown(visibility, parent_shown);
        recompute_visibility_children(nodes, child, computed.visible, grandchildren);
    }
}

}  // namespace

void propagate_transforms(Query<Entity, const Transform> locals, Query<const GlobalTransform> globals,
                          Query<Option<const Parent>, Option<const Children>> links,
                          Query<const Transform, GlobalTransform, Option<const Parent>, Option<const Children>> nodes,
                          Local<TransformMemory> memory) {
    propagate_changes<TransformRule>(locals, globals, links, nodes, *memory);
}

void propagate_visibility(
    Query<Entity, const Visibility> values, Query<const ComputedVisibility> computed,
    Query<Option<const Parent>, Option<const Children>> links,
    Query<const Visibility, ComputedVisibility, Option<const Parent>, Option<const Children>> nodes,
    Local<VisibilityMemory> memory) {
    propagate_changes<VisibilityRule>(values, computed, links, nodes, *memory);
}

void recompute_transforms(
    Query<Entity, const Transform, GlobalTransform, Option<const Children>, Without<Parent>> roots,
    TransformNodes nodes) {
    for (auto [entity, transform, global, children] : roots) {
        global = GlobalTransform::from(transform);
        recompute_transform_children(nodes, entity, global, children);
    }
}

void recompute_visibility(
    Query<Entity, const Visibility, ComputedVisibility, Option<const Parent>, Option<const Children>> all,
    VisibilityNodes nodes) {
    for (auto [entity, visibility, computed, parent, children] : all) {
        // An entity under a parent with visibility is reached from that parent instead.
        if (parent && all.contains(parent->entity)) continue;
        computed.visible = is_shown(visibility, true);
        recompute_visibility_children(nodes, entity, computed.visible, children);
    }
}

}  // namespace fw
