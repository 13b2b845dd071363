#pragma once

#include "framework/core/transform.hpp"
#include "framework/ecs/system_param.hpp"
#include "framework/render/text.hpp"
#include "src/interactable/components.hpp"
#include "src/scene_manager/components.hpp"

namespace game {

// Weldable items without goal points.
using PlainWeldables = fw::Query<const interactable::Weldable, fw::Without<interactable::Target>,
                                 fw::Without<interactable::MultiTarget>, fw::Without<scene_manager::Pending>>;
// Parts scored against one goal point.
using SingleGoalParts = fw::Query<const interactable::Weldable, const interactable::Target, const fw::Transform,
                                  fw::Without<interactable::MultiTarget>, fw::Without<scene_manager::Pending>>;
// Parts scored against the best of several goal points.
using MultiGoalParts = fw::Query<const interactable::Weldable, const interactable::MultiTarget, const fw::Transform,
                                 fw::Without<interactable::Target>, fw::Without<scene_manager::Pending>>;

// System (PostUpdate): writes the score text: the welded count against all counted items
// while the scene is played; once it is finished, the accuracy of the welded goal parts and
// the prompt to continue.
void display(fw::EventReader<scene_manager::FinishEvent> finished,
             fw::Query<fw::Text, fw::With<scene_manager::ScoreUI>> score_texts, PlainWeldables plain,
             SingleGoalParts single, MultiGoalParts multi);

}  // namespace game
