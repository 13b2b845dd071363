#pragma once

#include <compare>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace fw {

// An entity id: a slot index and the slot's generation, so a stale id never names the
// entity that later reuses its slot.
struct Entity {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    friend bool operator==(Entity, Entity) = default;
    friend auto operator<=>(Entity, Entity) = default;
};

// Hands out entity ids and knows which are alive. Ids can be reserved ahead of their spawn,
// which is how a deferred spawn hands out its id at once.
class Entities {
public:
    // A new id that is not alive until `spawn` is called with it.
    Entity reserve();
    // Makes a reserved id alive; false if it was not reserved.
    bool spawn(Entity entity);
    // Frees the id's slot for reuse under a new generation; false if it was not alive.
    bool despawn(Entity entity);
    // Whether `entity` is alive.
    bool alive(Entity entity) const;
    // The alive entities, in storage order.
    std::span<const Entity> alive_entities() const { return alive_; }

private:
    enum class State : std::uint8_t { Free, Reserved, Alive };
    struct Slot {
        std::uint32_t generation = 0;
        State state = State::Free;
        std::uint32_t dense = 0;  // position in alive_ while alive
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::vector<Entity> alive_;
};

}  // namespace fw

template <>
struct std::hash<fw::Entity> {
    std::size_t operator()(fw::Entity e) const noexcept {
        return std::hash<std::uint64_t>{}((std::uint64_t{e.generation} << 32) | e.index);
    }
};
