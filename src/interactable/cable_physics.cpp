/*
 * Makes a cable sag as a parabola between its two anchors. `cable_physics_move` copies each
 * draggable end item's translation into `anchor_a` or `anchor_b` of its cable. `cable_physics`
 * then rebuilds the material's points from those anchors. Both systems skip pending entities.
 */
#include <cstdint>
#include <glm/geometric.hpp>
#include <vector>

#include "src/interactable/cable.hpp"

namespace interactable::cable {

namespace {

// `segments` points of the parabola from `anchor_b` toward `anchor_a`, one step short of it,
// hanging by the slack of `length` below the chord (above it when stretched).
std::vector<glm::vec2> hang(const PhysicsCable& cable) {
    const glm::vec2 a = cable.anchor_a;
    const glm::vec2 b = cable.anchor_b;
    // Positive when the cable is longer than the chord, which makes it sag downward. Negative when
    // it is stretched, which bows it upward.
    const float slack = cable.length - glm::distance(a, b);
    // With zero segments the loop never runs, so nothing is divided by n.
    const auto n = static_cast<float>(cable.segments);
    std::vector<glm::vec2> points;
    points.reserve(cable.segments);
    for (std::uint64_t j = 0; j < cable.segments; ++j) {
        const float t = static_cast<float>(j) / n;
        // The offset t(1−t)·slack peaks at slack/4 when t is 0.5. For b=(0,0), a=(10,0), length 14
        // and 2 segments, slack is 4 and the points are (0,0) and (5,−1).
        points.push_back({(1.0f - t) * b.x + t * a.x, (1.0f - t) * b.y + t * a.y - t * (1.0f - t) * slack});
    }
    return points;
}

}  // namespace

void cable_physics(
    fw::Query<const PhysicsCable, const fw::MeshMaterial2d<CableMat>, fw::Without<scene_manager::Pending>> cables,
    const fw::ResMut<fw::Assets<CableMat>> materials) {
    for (const auto [cable, material] : cables) {
        // A material not present in the assets is left alone.
        if (CableMat* mat = materials->get_mut(material.material)) mat->points = hang(cable);
    }
}

void cable_physics_move(fw::Query<const PhysicsCableEnd, const fw::Transform, fw::With<dragable::Dragable>,
                                  fw::Without<scene_manager::Pending>>
                            ends,
                        fw::Query<PhysicsCable, fw::Without<scene_manager::Pending>> cables) {
    for (const auto [end, transform] : ends) {
        // An end whose cable entity has no `PhysicsCable`, or is pending, is skipped.
        PhysicsCable* cable = cables.get(end.cable_entity);
        if (!cable) continue;
        (end.is_a ? cable->anchor_a : cable->anchor_b) = glm::vec2(transform.translation);
    }
}

}  // namespace interactable::cable
