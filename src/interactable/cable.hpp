#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <vector>

#include "framework/assets/assets.hpp"
#include "framework/assets/handle.hpp"
#include "framework/assets/image.hpp"
#include "framework/core/time.hpp"
#include "framework/core/transform.hpp"
#include "framework/ecs/entity.hpp"
#include "framework/ecs/query.hpp"
#include "framework/ecs/system_param.hpp"
#include "framework/render/material.hpp"
#include "src/interactable/components.hpp"
#include "src/interactable/dragable.hpp"
#include "src/scene_manager/components.hpp"

namespace interactable::cable {

// Component: a string that sags as a parabola between two anchors; on its mesh entity.
struct PhysicsCable {
    std::uint64_t segments = 0;  // the number of points of the strip
    glm::vec2 anchor_a{};
    glm::vec2 anchor_b{};
    float length = 0.0f;  // sets the depth of the sag
};

// Component: an end item that drives one anchor of a sagging cable.
struct PhysicsCableEnd {
    fw::Entity cable_entity{};
    bool is_a = false;  // drives `anchor_a`, else `anchor_b`
};

// Component: a rope: a chain of points pulled along by one of its two ends.
struct Cable {
    std::vector<glm::vec2> points{};  // from the start end to the other end, world coordinates
    float segment_length = 0.0f;
};

// Component: an end item of a rope.
struct CableEnd {
    fw::Entity cable_entity{};
    bool is_start = false;  // attached to the first point, else to the last
};

// Material asset: a strip of `width` through `points`, textured by `texture`.
struct CableMat {
    fw::Handle<fw::Image> texture{};
    std::vector<glm::vec2> points{};
    float width = 0.0f;
};

// System (Update): hangs every sagging cable's points as a parabola from `anchor_b` toward
// `anchor_a`, its depth set by the slack of `length`.
void cable_physics(
    fw::Query<const PhysicsCable, const fw::MeshMaterial2d<CableMat>, fw::Without<scene_manager::Pending>> cables,
    fw::ResMut<fw::Assets<CableMat>> materials);

// System (Update): copies every end item's position into its cable's anchor.
void cable_physics_move(fw::Query<const PhysicsCableEnd, const fw::Transform, fw::With<dragable::Dragable>,
                                  fw::Without<scene_manager::Pending>>
                            ends,
                        fw::Query<PhysicsCable, fw::Without<scene_manager::Pending>> cables);

// System (Update, after `select`): keeps the end items of every rope on its ends; a selected
// end pulls its rope along as a chain of rigid links, and the other end follows the far end.
// A rope without two ends or without points stops the program.
void move_cable(fw::Query<fw::Entity, Cable, fw::Without<scene_manager::Pending>> cables,
                fw::Query<fw::Entity, const CableEnd, fw::Transform, fw::Option<const RotateMoveDir>,
                          fw::With<dragable::Dragable>, fw::Without<scene_manager::Pending>>
                    ends,
                fw::Res<dragable::Selected> selected, fw::Res<fw::Time> time);

// System (Update): copies every rope's points into its material.
void update_shader(
    fw::Query<const Cable, const fw::MeshMaterial2d<CableMat>, fw::Without<scene_manager::Pending>> cables,
    fw::ResMut<fw::Assets<CableMat>> materials);

}  // namespace interactable::cable
