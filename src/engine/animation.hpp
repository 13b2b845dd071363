#pragma once

#include <cstddef>
#include <vector>

#include "framework/app/plugin.hpp"
#include "framework/assets/handle.hpp"
#include "framework/assets/image.hpp"
#include "framework/core/time.hpp"
#include "framework/core/timer.hpp"
#include "framework/ecs/query.hpp"
#include "framework/ecs/system_param.hpp"
#include "framework/render/sprite.hpp"

namespace engine::animation {

// Pictures shown in turn, one step each time the timer finishes.
struct Animation {
    fw::Timer timer;
    std::vector<fw::Handle<fw::Image>> frames;  // never empty
    std::size_t index = 0;                      // the frame shown
};

// Component: the animations of a sprite, of which the one at `current` plays.
struct AnimationHandler {
    std::vector<Animation> animations;
    std::size_t current = 0;  // less than the number of animations
};

// System (Update): ticks the playing animation of every animated sprite and moves its
// picture on by one frame when the timer reports finished. A handler that breaks its
// invariants is left alone for the frame.
void animate(fw::Res<fw::Time> time, fw::Query<AnimationHandler, fw::Sprite> sprites);

// Registers `animate`.
class AnimationPlugin : public fw::Plugin {
public:
    // Adds the system.
    void build(fw::App& app) override;
};

}  // namespace engine::animation
