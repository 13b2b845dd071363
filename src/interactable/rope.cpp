#include <array>
#include <cmath>
#include <cstddef>
#include <glm/geometric.hpp>
#include <optional>
#include <utility>
#include <vector>

#include "framework/ecs/fail.hpp"
#include "src/interactable/cable.hpp"
#include "src/interactable/rotation.hpp"

namespace interactable::cable {

namespace {

using Ends = fw::Query<fw::Entity, const CableEnd, fw::Transform, fw::Option<const RotateMoveDir>,
                       fw::With<dragable::Dragable>, fw::Without<scene_manager::Pending>>;

// Points closer than this to the one before are left where they are.
constexpr float at_rest = 0.01f;

// Pulls `p` onto the line from `prev` through it, `segment_length` from `prev`, unless it
// lies at rest on `prev`. Gives the point that the next one is pulled toward.
glm::vec2 pull(glm::vec2& p, const glm::vec2 prev, const float segment_length) {
    const float gap = glm::distance(prev, p);
    if (gap < at_rest) return prev;
    p = prev + (p - prev) / gap * segment_length;
    return p;
}

// Places both end items of the rope on the ends of its chain, unless one of them is selected.
void hold_ends(const fw::Entity cable_entity, const Cable& cable, Ends& ends,
               const std::optional<fw::Entity> selected) {
    // The first two of the rope's end items in query order: the first takes the first point.
    std::array<std::pair<fw::Entity, fw::Transform*>, 2> items{};
    std::size_t found = 0;
    for (auto [entity, end, transform, rotate] : ends) {
        if (end.cable_entity != cable_entity) continue;
        items[found++] = {entity, &transform};
        if (found == items.size()) break;
    }
    if (found == 0) fw::fail("no cable start");
    if (found == 1) fw::fail("no cable end");
    const auto [start_entity, start] = items[0];
    const auto [end_entity, end] = items[1];
    if (selected == start_entity || selected == end_entity) return;
    if (cable.points.empty()) fw::fail("empty cable");
    start->translation = {cable.points.front().x, cable.points.front().y, start->translation.z};
    end->translation = {cable.points.back().x, cable.points.back().y, start->translation.z};
}

// The selected end item pulls its rope along; the other end item follows the far end.
void pull_rope(fw::Query<fw::Entity, Cable, fw::Without<scene_manager::Pending>>& cables, Ends& ends,
               const fw::Entity selected, const float seconds) {
    const auto held = ends.get(selected);
    if (!held) return;
    const auto [held_entity, held_end, held_transform, held_rotate] = *held;
    const auto found = cables.get(held_end.cable_entity);
    if (!found) fw::fail("No cable");
    auto [cable_entity, cable] = *found;
    std::vector<glm::vec2>& points = cable.points;
    if (points.empty()) fw::fail("empty cable");

    glm::vec2& near = held_end.is_start ? points.front() : points.back();
    near = glm::vec2(held_transform.translation);
    glm::vec2 prev = near;
    if (held_end.is_start) {
        for (std::size_t i = 1; i < points.size(); ++i) {
            // A broken point is put back below the window.
            if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y)) {
                points[i] = {0.0f, -300.0f};
                continue;
            }
            prev = pull(points[i], prev, cable.segment_length);
        }
    } else {
        for (std::size_t i = points.size() - 1; i-- > 0;) prev = pull(points[i], prev, cable.segment_length);
    }

    fw::Transform* other = nullptr;
    for (auto [entity, end, transform, rotate] : ends) {
        if (end.cable_entity == cable_entity && entity != held_entity) {
            other = &transform;
            break;
        }
    }
    if (!other) fw::fail("no other end");
    fw::Transform& other_transform = *other;
    const glm::vec2 far = held_end.is_start ? points.back() : points.front();
    const glm::vec2 delta = far - glm::vec2(other_transform.translation);
    const float angle = std::atan2(delta.y, delta.x);
    if (held_rotate && std::isfinite(angle)) {
        const float t = glm::length(delta) * seconds * 2.0f;
        other_transform.rotation = nlerp(other_transform.rotation, rotation_about_z(angle), t);
    }
    other_transform.translation = {far.x, far.y, other_transform.translation.z};
}

}  // namespace

void move_cable(fw::Query<fw::Entity, Cable, fw::Without<scene_manager::Pending>> cables, Ends ends,
                const fw::Res<dragable::Selected> selected, const fw::Res<fw::Time> time) {
    for (const auto [cable_entity, cable] : cables) hold_ends(cable_entity, cable, ends, selected->entity);
    if (selected->entity) pull_rope(cables, ends, *selected->entity, time->delta_seconds());
}

void update_shader(
    fw::Query<const Cable, const fw::MeshMaterial2d<CableMat>, fw::Without<scene_manager::Pending>> cables,
    const fw::ResMut<fw::Assets<CableMat>> materials) {
    for (const auto [cable, material] : cables) {
        if (CableMat* mat = materials->get_mut(material.material)) mat->points = cable.points;
    }
}

}  // namespace interactable::cable
