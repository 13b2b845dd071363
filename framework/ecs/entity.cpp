/*
 * Hands out entity ids from a slot table: each slot keeps a generation and a Free, Reserved or
 * Alive state. Freed indices wait in a free list, and alive ids sit packed in alive_, with each
 * slot's dense field giving its position there.
 */
#include "framework/ecs/entity.hpp"

namespace fw {

// Reuses the most recently freed index first; its generation was already raised by despawn.
Entity Entities::reserve() {
    if (!free_.empty()) {
        const std::uint32_t index = free_.back();
        free_.pop_back();
        slots_[index].state = State::Reserved;
        return {index, slots_[index].generation};
    }
    const auto index = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back({0, State::Reserved, 0});
    return {index, 0};
}

bool Entities::spawn(Entity entity) {
    if (entity.index >= slots_.size()) return false;
    Slot& slot = slots_[entity.index];
    // A generation mismatch marks a stale id, and the state check makes a second spawn of one id
    // fail.
    if (slot.generation != entity.generation || slot.state != State::Reserved) return false;
    slot.state = State::Alive;
    slot.dense = static_cast<std::uint32_t>(alive_.size());
    alive_.push_back(entity);
    return true;
}

bool Entities::despawn(Entity entity) {
    if (!alive(entity)) return false;
    Slot& slot = slots_[entity.index];
    // Swap-remove: with alive_ [a, b, c], despawning a leaves [c, b] and sets c's dense to 0; when
    // the entity is last, it moves onto itself.
    const Entity moved = alive_.back();
    alive_[slot.dense] = moved;
    slots_[moved.index].dense = slot.dense;
    alive_.pop_back();
    slot.state = State::Free;
    // Raising the generation makes every earlier copy of this id fail alive.
    ++slot.generation;
    free_.push_back(entity.index);
    return true;
}

bool Entities::alive(Entity entity) const {
    return entity.index < slots_.size() && slots_[entity.index].generation == entity.generation &&
           slots_[entity.index].state == State::Alive;
}

}  // namespace fw
