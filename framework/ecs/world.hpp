#pragma once

#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/ecs/command_queue.hpp"
#include "framework/ecs/entity.hpp"
#include "framework/ecs/fail.hpp"
#include "framework/ecs/hierarchy.hpp"
#include "framework/ecs/required.hpp"
#include "framework/ecs/storage.hpp"
#include "framework/ecs/type_info.hpp"

namespace fw {

// All game state: entities with their components, and resources (one value per type).
// Systems reach it through their parameters; structural changes from systems go through
// the command queue.
class World {
public:
    World() = default;
    World(const World&) = delete;
    World& operator=(const World&) = delete;
    // Drops the resources newest first, so that one made on top of an earlier one (a GPU
    // object on its GL context) goes before it.
    ~World();

    // Spawns an entity now, with the given components.
    template <class... C>
    Entity spawn(C&&... components) {
        const Entity entity = entities_.reserve();
        entities_.spawn(entity);
        (insert(entity, std::forward<C>(components)), ...);
        return entity;
    }

    // An id for an entity that `spawn_reserved` brings to life later.
    Entity reserve_entity() { return entities_.reserve(); }
    // Brings a reserved id to life; false if it was not reserved.
    bool spawn_reserved(Entity entity) { return entities_.spawn(entity); }

    // Whether the entity is alive.
    bool contains(Entity entity) const { return entities_.alive(entity); }

    // Despawns the entity alone: it leaves its parent's children and its children lose
    // their parent. False if it was not alive.
    bool despawn(Entity entity);

    // Sets the entity's `T`, replacing one it has, and adds `T`'s required components it
    // lacks. The entity must be alive. A `Parent` is set as `set_parent` sets it, and
    // `Children` replace the entity's children as if each left it and the new ones were
    // given it in order, so that a child and its parent always name each other.
    template <class T>
    void insert(Entity entity, T&& component) {
        using Component = std::remove_cvref_t<T>;
        if (!contains(entity)) fail("insert on an entity that is not alive");
        if constexpr (std::is_same_v<Component, Parent>) {
            set_parent(entity, component.entity);
        } else if constexpr (std::is_same_v<Component, Children>) {
            // A copy: the list may be the entity's own, which goes first.
            const std::vector<Entity> adopted = component.entities;
            remove_children(entity);
            for (const Entity child : adopted) set_parent(child, entity);
        } else {
            insert_required<Component>(entity);
            store(entity, std::forward<T>(component));
        }
    }

    // Drops the entity's `T`; nothing happens if it has none. Dropping `Parent` detaches the
    // entity as `remove_parent` does; dropping `Children` detaches every child.
    template <class T>
    void remove(Entity entity) {
        if constexpr (std::is_same_v<T, Parent>) {
            remove_parent(entity);
        } else if constexpr (std::is_same_v<T, Children>) {
            remove_children(entity);
        } else {
            unstore<T>(entity);
        }
    }

    // The entity's `T`, or nullptr.
    template <class T>
    T* get(Entity entity) {
        Storage<T>* s = storage<T>();
        return s ? s->get(entity) : nullptr;
    }
    // The entity's `T`, or nullptr.
    template <class T>
    const T* get(Entity entity) const {
        const Storage<T>* s = storage<T>();
        return s ? s->get(entity) : nullptr;
    }
    // Whether the entity has a `T`.
    template <class T>
    bool has(Entity entity) const {
        return get<T>(entity) != nullptr;
    }

    // Makes `child` a child of `parent`, after its place under any former parent. The
    // child's own transform stays as it is. Nothing happens if either is not alive.
    void set_parent(Entity child, Entity parent);
    // Detaches `child` from its parent, if it has one.
    void remove_parent(Entity child);

    // The storage of `T`, or nullptr if no `T` was ever inserted.
    template <class T>
    Storage<T>* storage() {
        const TypeId id = type_id<T>();
        return id < storages_.size() ? static_cast<Storage<T>*>(storages_[id].get()) : nullptr;
    }
    // The storage of `T`, or nullptr if no `T` was ever inserted.
    template <class T>
    const Storage<T>* storage() const {
        return const_cast<World*>(this)->storage<T>();
    }

    // Sets the resource of type `R`, replacing one that exists.
    template <class R>
    R& insert_resource(R resource) {
        const TypeId id = type_id<R>();
        if (id >= resources_.size()) resources_.resize(id + 1);
        if (!resources_[id]) resource_order_.push_back(id);
        resources_[id] = std::make_unique<Resource<R>>(std::move(resource));
        return static_cast<Resource<R>&>(*resources_[id]).value;
    }
    // The resource of type `R`, or nullptr.
    template <class R>
    R* resource() {
        const TypeId id = type_id<R>();
        if (id >= resources_.size() || !resources_[id]) return nullptr;
        return &static_cast<Resource<R>&>(*resources_[id]).value;
    }
    // The resource of type `R`, or nullptr.
    template <class R>
    const R* resource() const {
        return const_cast<World*>(this)->resource<R>();
    }
    // Drops the resource of type `R`, if there is one.
    template <class R>
    void remove_resource() {
        const TypeId id = type_id<R>();
        if (id >= resources_.size() || !resources_[id]) return;
        resources_[id].reset();
        std::erase(resource_order_, id);
    }

    // The alive entities, in storage order.
    std::span<const Entity> entities() const { return entities_.alive_entities(); }

    // The queue that systems' deferred commands go to.
    CommandQueue& commands() { return commands_; }
    // Applies the queued commands in order.
    void apply_commands() { commands_.apply(*this); }

private:
    struct ErasedResource {
        virtual ~ErasedResource() = default;
    };
    template <class R>
    struct Resource final : ErasedResource {
        explicit Resource(R r) : value(std::move(r)) {}
        R value;
    };

    template <class T>
    Storage<T>& storage_or_create() {
        const TypeId id = type_id<T>();
        if (id >= storages_.size()) storages_.resize(id + 1);
        if (!storages_[id]) storages_[id] = std::make_unique<Storage<T>>();
        return static_cast<Storage<T>&>(*storages_[id]);
    }

    // Puts the component in its storage, with nothing else to keep in step.
    template <class T>
    void store(Entity entity, T&& component) {
        storage_or_create<std::remove_cvref_t<T>>().insert(entity, std::forward<T>(component));
    }
    // Takes the component out of its storage, with nothing else to keep in step.
    template <class T>
    void unstore(Entity entity) {
        if (Storage<T>* s = storage<T>()) s->remove(entity);
    }

    template <class T>
    void insert_required(Entity entity) {
        [&]<class... R>(std::type_identity<std::tuple<R...>>) {
            ((has<R>(entity) ? void() : void(insert(entity, R{}))), ...);
        }(std::type_identity<typename RequiredComponents<T>::type>{});
    }

    void detach_from_parent(Entity child);
    void remove_children(Entity parent);

    Entities entities_;
    std::vector<std::unique_ptr<StorageBase>> storages_;
    std::vector<std::unique_ptr<ErasedResource>> resources_;
    std::vector<TypeId> resource_order_;  // in the order they were first inserted
    CommandQueue commands_;
};

}  // namespace fw
