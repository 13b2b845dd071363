#include "src/interactable/connect.hpp"

#include <cmath>
#include <glm/geometric.hpp>

namespace interactable {

namespace {

// Snapped lines of one text end in the reverse of their spawn order: 3.25 becomes 2.75,
// 7 stays 7.
float snapped_depth(const float z) { return std::floor(z) - (z - std::trunc(z)); }

}  // namespace

void connect(fw::Query<fw::Transform, Weldable, const Connect, fw::Without<scene_manager::Pending>> items,
             fw::EventWriter<SoundEvent> sounds, const fw::ResMut<dragable::Selected> selected) {
    for (auto [transform, weldable, connect] : items) {
        if (weldable.welded) continue;
        // Strict, so that exactly at the radius, or with a NaN, nothing snaps.
        if (!(connect.radius > glm::distance(glm::vec2(transform.translation), connect.point))) continue;
        transform.translation = {connect.point.x, connect.point.y, snapped_depth(transform.translation.z)};
        transform.scale = glm::vec3(1.0f);
        sounds.send(SoundEvent::ClickSound);
        *selected = dragable::Selected{};
        weldable.welded = true;
    }
}

}  // namespace interactable
