#pragma once

#include <utility>

#include "framework/ecs/world.hpp"

namespace fw {

class EntityCommands;

// A system's deferred changes: queued now, applied together in queue order after the
// schedule that the system runs in. Commands that name an entity that is no longer alive
// are skipped.
class Commands {
public:
    explicit Commands(World& world) : world_(&world) {}

    // Spawns an entity with the given components; its id is handed out at once.
    template <class... C>
    EntityCommands spawn(C... components);
    // Commands on an existing entity.
    EntityCommands entity(Entity entity);

    // Sets a resource, replacing one that exists.
    template <class R>
    void insert_resource(R resource) {
        world_->commands().push([r = std::move(resource)](World& w) mutable { w.insert_resource(std::move(r)); });
    }
    // Drops a resource, if it exists.
    template <class R>
    void remove_resource() {
        world_->commands().push([](World& w) { w.remove_resource<R>(); });
    }

private:
    World* world_;
};

// Deferred changes to one entity.
class EntityCommands {
public:
    EntityCommands(World& world, Entity entity) : world_(&world), entity_(entity) {}

    // The entity's id.
    Entity id() const { return entity_; }

    // Sets the given components, replacing ones the entity has.
    template <class... C>
    EntityCommands& insert(C... components) {
        world_->commands().push([e = entity_, ... c = std::move(components)](World& w) mutable {
            if (w.contains(e)) (w.insert(e, std::move(c)), ...);
        });
        return *this;
    }
    // Drops the entity's `T`; nothing happens if it has none.
    template <class T>
    EntityCommands& remove() {
        world_->commands().push([e = entity_](World& w) { w.remove<T>(e); });
        return *this;
    }
    // Despawns the entity alone (its children lose their parent).
    void despawn() {
        world_->commands().push([e = entity_](World& w) { w.despawn(e); });
    }
    // Makes the entity a child of `parent`; its local transform stays as it is.
    EntityCommands& set_parent(Entity parent) {
        world_->commands().push([e = entity_, parent](World& w) { w.set_parent(e, parent); });
        return *this;
    }
    // Detaches the entity from its parent; its local transform stays as it is.
    EntityCommands& remove_parent() {
        world_->commands().push([e = entity_](World& w) { w.remove_parent(e); });
        return *this;
    }
    // Makes `child` a child of this entity.
    EntityCommands& add_child(Entity child) {
        world_->commands().push([e = entity_, child](World& w) { w.set_parent(child, e); });
        return *this;
    }

private:
    World* world_;
    Entity entity_;
};

template <class... C>
EntityCommands Commands::spawn(C... components) {
    const Entity entity = world_->reserve_entity();
    world_->commands().push([entity, ... c = std::move(components)](World& w) mutable {
        w.spawn_reserved(entity);
        (w.insert(entity, std::move(c)), ...);
    });
    return EntityCommands(*world_, entity);
}

inline EntityCommands Commands::entity(Entity entity) { return EntityCommands(*world_, entity); }

}  // namespace fw
