/*
 * Two Update systems finish assemblies. `connection` welds a loose assembly onto its numbered
 * receiver once it is close enough. `switch_on_weld` reads that welded flag to swap the picture,
 * which it does only once.
 */
#include "src/scene_manager/assembly.hpp"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

namespace scene_manager {

namespace {

// How close an assembly must come to its receiver to attach.
constexpr float attach_distance = 100.0f;

}  // namespace

void connection(
    fw::Query<const ConnectTo, fw::Transform, interactable::Weldable, fw::Entity, fw::Without<Pending>> assemblies,
    fw::Query<const fw::GlobalTransform, fw::Entity, const Connection, fw::Without<Pending>> receivers,
    fw::EventWriter<interactable::SoundEvent> sounds, fw::Commands commands) {
    for (auto [connect_to, transform, weldable, assembly] : assemblies) {
        if (weldable.welded) continue;
        for (auto [placement, receiver, connection] : receivers) {
            if (connection.id != connect_to.id) continue;
            // Only the first receiver with the number is tried.
            const glm::vec2 receiver_at(placement.translation());
            // The distance is taken in x and y only. For example, an assembly at (60, 80) and a
            // receiver at (0, 0) are 100 apart, so the assembly still attaches.
            if (glm::distance(glm::vec2(transform.translation), receiver_at) <= attach_distance) {
                sounds.send(interactable::SoundEvent::ClickSound);
                commands.entity(assembly).set_parent(receiver);
                weldable.welded = true;
                // The z is kept, and x and y become the offset. Once the parent is set, that
                // offset is read relative to the receiver.
                transform.translation.x = connect_to.offset.x;
                transform.translation.y = connect_to.offset.y;
            }
            break;
        }
    }
}

void switch_on_weld(fw::Query<fw::Sprite, const interactable::Weldable, fw::Entity, const SwitchOnWeld> entities,
                    const fw::Res<fw::AssetServer> assets, fw::Commands commands) {
    for (auto [sprite, weldable, entity, swap] : entities) {
        if (!weldable.welded) continue;
        sprite.image = assets->load<fw::Image>(swap.image);
        // Removing the marker stops later frames from loading the picture again.
        commands.entity(entity).remove<SwitchOnWeld>();
    }
}

}  // namespace scene_manager
