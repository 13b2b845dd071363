#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "framework/ecs/entity.hpp"

namespace fw {

// The type-erased face of a component storage, for despawning.
class StorageBase {
public:
    virtual ~StorageBase() = default;
    // Drops the entity's component, if it has one.
    virtual void remove(Entity entity) = 0;
};

// A sparse set of the components of one type: dense values for fast iteration, a sparse
// index for lookups. Removal moves the last value into the hole.
template <class T>
class Storage final : public StorageBase {
public:
    // The entity's component for writing, or nullptr. Counts as a write.
    T* get(Entity entity) {
        const std::uint32_t slot = dense_slot(entity);
        if (slot == npos) return nullptr;
        ++writes_;
        return &values_[slot];
    }
    // The entity's component, or nullptr.
    const T* get(Entity entity) const {
        const std::uint32_t slot = dense_slot(entity);
        return slot == npos ? nullptr : &values_[slot];
    }

    // Sets the entity's component, replacing one it already has.
    T& insert(Entity entity, T value) {
        ++writes_;
        if (T* existing = get(entity)) {
            *existing = std::move(value);
            return *existing;
        }
        if (entity.index >= sparse_.size()) sparse_.resize(entity.index + 1, npos);
        sparse_[entity.index] = static_cast<std::uint32_t>(entities_.size());
        entities_.push_back(entity);
        values_.push_back(std::move(value));
        return values_.back();
    }

    void remove(Entity entity) override {
        const std::uint32_t slot = dense_slot(entity);
        if (slot == npos) return;
        ++writes_;
        const std::uint32_t last = static_cast<std::uint32_t>(entities_.size() - 1);
        if (slot != last) {
            entities_[slot] = entities_[last];
            values_[slot] = std::move(values_[last]);
            sparse_[entities_[slot].index] = slot;
        }
        entities_.pop_back();
        values_.pop_back();
        sparse_[entity.index] = npos;
    }

    // Whether the entity has the component.
    bool contains(Entity entity) const { return dense_slot(entity) != npos; }
    // The entities that have the component, in storage order.
    std::span<const Entity> entities() const { return entities_; }

    // How often a component was inserted, removed or handed out for writing. A count that
    // differs from one taken earlier says the storage may have changed since; an equal one,
    // that it did not.
    std::uint64_t writes() const { return writes_; }

private:
    static constexpr std::uint32_t npos = UINT32_MAX;

    std::uint32_t dense_slot(Entity entity) const {
        if (entity.index >= sparse_.size()) return npos;
        const std::uint32_t slot = sparse_[entity.index];
        return slot != npos && entities_[slot] == entity ? slot : npos;
    }

    std::vector<std::uint32_t> sparse_;
    std::vector<Entity> entities_;
    std::vector<T> values_;
    std::uint64_t writes_ = 0;
};

}  // namespace fw
