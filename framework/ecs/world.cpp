/*
 * Implements the World's non-template operations: ordered resource teardown, despawning, and the
 * parent–child links held in matching Parent and Children components. Every change to a link goes
 * through detach_from_parent and remove_children, so a child's Parent and its parent's Children
 * list stay in agreement.
 */
#include "framework/ecs/world.hpp"

#include <algorithm>

namespace fw {

World::~World() {
    for (auto id = resource_order_.rbegin(); id != resource_order_.rend(); ++id) resources_[*id].reset();
}

bool World::despawn(Entity entity) {
    if (!contains(entity)) return false;
    // The links are undone before the storages are emptied, while Parent and Children can still be
    // read.
    detach_from_parent(entity);
    remove_children(entity);
    for (auto& storage : storages_) {
        if (storage) storage->remove(entity);
    }
    entities_.despawn(entity);
    return true;
}

void World::set_parent(Entity child, Entity parent) {
    if (!contains(child) || !contains(parent)) return;
    // Giving a child the parent it already has returns early, so the child keeps its place in the
    // parent's list.
    if (const Parent* current = get<Parent>(child); current && current->entity == parent) return;
    detach_from_parent(child);
    store(child, Parent{parent});
    if (Children* children = get<Children>(parent)) {
        children->entities.push_back(child);
    } else {
        store(parent, Children{{child}});
    }
}

void World::remove_parent(Entity child) {
    if (!contains(child)) return;
    detach_from_parent(child);
    unstore<Parent>(child);
}

void World::detach_from_parent(Entity child) {
    const Parent* parent = get<Parent>(child);
    if (!parent) return;
    const Entity parent_entity = parent->entity;
    Children* children = get<Children>(parent_entity);
    if (!children) return;
    std::erase(children->entities, child);
    // An empty Children component is dropped, so has<Children> means there is at least one child.
    if (children->entities.empty()) unstore<Children>(parent_entity);
}

void World::remove_children(Entity parent) {
    const Children* children = get<Children>(parent);
    if (!children) return;
    // Only the children's Parent is dropped; the children themselves stay alive.
    for (const Entity child : children->entities) unstore<Parent>(child);
    unstore<Children>(parent);
}

}  // namespace fw
