#include "src/engine/animation.hpp"

#include "framework/app/app.hpp"

namespace engine::animation {

void animate(const fw::Res<fw::Time> time, fw::Query<AnimationHandler, fw::Sprite> sprites) {
    for (auto [handler, sprite] : sprites) {
        if (handler.current >= handler.animations.size()) continue;
        Animation& playing = handler.animations[handler.current];
        if (playing.frames.empty()) continue;
        // A finished one-shot timer stays finished, so such an animation steps every frame.
        if (!playing.timer.tick(time->delta).finished()) continue;
        playing.index = (playing.index + 1) % playing.frames.size();
        sprite.image = playing.frames[playing.index];
    }
}

void AnimationPlugin::build(fw::App& app) { app.add_systems(fw::Update, animate); }

}  // namespace engine::animation
