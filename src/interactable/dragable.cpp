#include "src/interactable/dragable.hpp"

#include <cmath>
#include <glm/geometric.hpp>

#include "src/interactable/rotation.hpp"

namespace interactable::dragable {

namespace {

using engine::input_handler::Action;
using engine::input_handler::index_of;

// The scale of an item while it is held.
constexpr float held_scale = 1.05f;

// Whether a hit item may be picked: one that has snapped onto its point is fixed for good.
bool select_hit_filter(const Weldable* weldable, const Connect* connect) {
    return !(weldable && weldable->welded && connect);
}

// Turns a held item toward the direction opposite to the cursor's motion, the faster the
// faster it moves.
void turn_with_motion(fw::Transform& transform, const glm::vec2 delta, const float seconds) {
    const float angle = std::atan2(delta.y, delta.x) + 3.1415927f;
    if (!std::isfinite(angle)) return;
    const float t = glm::length(delta) * seconds * 2.0f;
    transform.rotation = nlerp(transform.rotation, rotation_about_z(angle), t);
}

}  // namespace

bool point_in_rect(const glm::vec2 point, const glm::vec2 centre, const glm::vec2 half_size) {
    return centre.x - half_size.x < point.x && point.x < centre.x + half_size.x && centre.y - half_size.y < point.y &&
           point.y < centre.y + half_size.y;
}

void select(fw::Query<fw::Entity, const fw::GlobalTransform, fw::Transform, const Dragable, fw::Option<const Weldable>,
                      fw::Option<const Connect>, fw::Without<scene_manager::Pending>>
                items,
            const fw::ResMut<Selected> selected, const fw::ResMut<engine::Mouse> mouse,
            const fw::Res<menu::MenuManager> menus) {
    if (menus->current) {
        *selected = Selected{};
        return;
    }
    if (selected->holding) return;

    std::optional<fw::Entity> best;
    fw::Transform* best_transform = nullptr;
    float best_z = 0.0f;
    for (auto [entity, global, transform, dragable, weldable, connect] : items) {
        const glm::vec3 at = global.translation();
        if (!point_in_rect(mouse->position, at, dragable.half_size)) continue;
        if (!select_hit_filter(weldable, connect)) continue;
        // The larger depth wins; ties, and NaN on either side, go to the later item.
        if (best && best_z > at.z) continue;
        best = entity;
        best_transform = &transform;
        best_z = at.z;
    }
    selected->entity = best;
    if (!best) return;
    best_transform->scale = glm::vec3(1.0f);
    mouse->icon = fw::CursorIcon::Pointer;
}

void drag(fw::Query<fw::Transform, fw::Option<const RotateMoveDir>, fw::Option<const Weldable>,
                    fw::Option<const fw::Parent>, fw::With<Dragable>, fw::Without<scene_manager::Pending>>
              items,
          const fw::ResMut<Selected> selected, fw::EventWriter<SoundEvent> sounds, const fw::Res<fw::Time> time,
          const fw::ResMut<engine::Mouse> mouse, const fw::Res<engine::input_handler::InputHandler> input,
          const fw::Local<std::optional<fw::Entity>> last_selected) {
    if (*last_selected != selected->entity) mouse->icon = fw::CursorIcon::Default;
    *last_selected = selected->entity;
    if (!selected->entity) return;
    const auto item = items.get(*selected->entity);
    if (!item) return;
    auto [transform, rotate, weldable, parent] = *item;

    const std::size_t pick_up = index_of(Action::PickUp);
    if (input->just_pressed[pick_up]) {
        selected->holding = true;
        sounds.send(SoundEvent::PickupSound);
    } else if (input->just_released[pick_up]) {
        selected->holding = false;
        transform.scale = glm::vec3(1.0f);
        sounds.send(SoundEvent::DropSound);
    }

    // A welded part is moved through what it is welded to.
    if (weldable && weldable->welded) {
        if (parent) selected->entity = parent->entity;
        return;
    }
    if (!selected->holding) return;
    transform.translation.x += mouse->delta.x;
    transform.translation.y += mouse->delta.y;
    transform.scale = glm::vec3(held_scale);
    mouse->icon = fw::CursorIcon::Grabbing;
    if (rotate) turn_with_motion(transform, mouse->delta, time->delta_seconds());
}

}  // namespace interactable::dragable
