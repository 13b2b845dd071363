#pragma once

#include <vector>

#include "src/scene_manager/scene_manager.hpp"

namespace game {

// The whole story: its 28 scenes in the order they are played, the first one first.
std::vector<scene_manager::Scene> story();

}  // namespace game
