/*
 * Tests how `AnimationPlugin` moves a sprite's image through the frames of its handler's current
 * `Animation`, driving `app.update` with exact durations. A repeating timer steps one frame in
 * each update that ends at least one period, however many it ends, and keeps the remainder. A
 * one-shot timer steps once its duration is reached and on every update after that. Animations
 * that are not current keep their timer and index, and handlers without a usable animation or
 * frames are skipped. Each sprite starts on `start`, which no animation contains, so any change
 * shows that a step happened.
 */
#include "src/engine/animation.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "framework/app/app.hpp"
#include "framework/assets/assets.hpp"

namespace engine::animation {

namespace {

using fw::TimerMode;
using Picture = fw::Handle<fw::Image>;

class Animate : public ::testing::Test {
protected:
    Animate() {
        app.add_plugins(AnimationPlugin{});
        // The first frame lasts nothing; the tests count from the frames after it.
        app.update(fw::Duration::zero());
    }

    fw::Entity spawn(AnimationHandler handler) {
        return app.world().spawn(fw::Sprite{.image = start}, std::move(handler));
    }
    Picture shown(const fw::Entity entity) { return app.world().get<fw::Sprite>(entity)->image; }
    AnimationHandler& handler(const fw::Entity entity) { return *app.world().get<AnimationHandler>(entity); }
    void frame(const double seconds) { app.update(fw::seconds(seconds)); }

    // Index 0 means frame `a`; the first step moves to index 1, so `b` is the first picture shown,
    // never `a`.
    static Animation animation(const float seconds, const TimerMode mode, std::vector<Picture> frames) {
        return {fw::Timer::from_seconds(seconds, mode), std::move(frames), 0};
    }

    fw::App app;
    // Handles are only reserved, never loaded; the tests compare handles, so no image data is
    // needed.
    fw::Assets<fw::Image> images;
    const Picture start = images.reserve();
    const Picture a = images.reserve();
    const Picture b = images.reserve();
    const Picture c = images.reserve();
};

TEST_F(Animate, ARepeatingTimerStepsOnePictureInEachFrameThatEndsAPeriod) {
    const fw::Entity entity = spawn({{animation(0.1f, TimerMode::Repeating, {a, b, c})}, 0});
    // At 0.05 s per frame and a period of 0.1 s, a step falls on frames 2, 4, 6 and 8: b, c, then
    // a after the wrap, then b.
    const Picture expected[] = {start, b, b, c, c, a, a, b};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        frame(0.05);
        EXPECT_EQ(shown(entity), expected[i]) << "frame " << i + 1;
    }

    // Three and a half periods in one frame: one step, and half a period carried over.
    frame(0.35);
    EXPECT_EQ(shown(entity), c);
    // After frame 8 the index was 1 (b). One step gives 2 (c), and the carried 0.05 s finishes the
    // next period on the following frame.
    EXPECT_EQ(handler(entity).animations[0].index, 2u);
    frame(0.05);
    EXPECT_EQ(shown(entity), a);
}

TEST_F(Animate, AOneShotTimerWaitsItsDurationThenStepsEveryFrame) {
    const fw::Entity entity = spawn({{animation(0.5f, TimerMode::Once, {a, b, c})}, 0});
    // Frames 1 to 4 add up to 0.4 s, so there is no step. Frame 5 reaches 0.5 s and steps to b.
    // From then on the finished timer steps on every frame: c, a, b.
    const Picture expected[] = {start, start, start, start, b, c, a, b};
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        frame(0.1);
        EXPECT_EQ(shown(entity), expected[i]) << "frame " << i + 1;
    }
}

// Only the current animation's timer runs; the others keep their time and picture.
TEST_F(Animate, AnAnimationThatIsNotCurrentKeepsItsState) {
    const Picture d = images.reserve();
    const Picture e = images.reserve();
    const fw::Entity entity =
        spawn({{animation(0.1f, TimerMode::Repeating, {a, b}), animation(0.1f, TimerMode::Repeating, {c, d, e})}, 0});
    // After 0.05 s on animation 0, animation 1 becomes current. Its two frames add up to 0.1 s,
    // one step, which gives d. Animation 0's 0.05 s stays frozen.
    frame(0.05);
    handler(entity).current = 1;
    frame(0.05);
    frame(0.05);
    EXPECT_EQ(shown(entity), d);
    EXPECT_EQ(handler(entity).animations[0].timer.elapsed(), fw::seconds(0.05));

    handler(entity).current = 0;
    frame(0.05);
    EXPECT_EQ(shown(entity), b);
    EXPECT_EQ(handler(entity).animations[1].index, 1u);
    // Animation 1 ended exactly on its period, so nothing was carried: its elapsed time is zero at
    // index 1.
    EXPECT_EQ(handler(entity).animations[1].timer.elapsed(), fw::Duration::zero());
}

TEST_F(Animate, ASingleFrameIsShownFromTheFirstFinishOn) {
    const fw::Entity entity = spawn({{animation(0.1f, TimerMode::Repeating, {a})}, 0});
    frame(0.05);
    EXPECT_EQ(shown(entity), start);
    frame(0.05);
    // With one frame the index wraps from 0 back to 0, yet the first finish still writes `a` over
    // `start`.
    EXPECT_EQ(shown(entity), a);
    frame(0.1);
    EXPECT_EQ(shown(entity), a);
}

// Handlers that break their invariants are skipped; the sound one beside them still runs.
TEST_F(Animate, SkipsAHandlerWithoutACurrentAnimationOrWithoutFrames) {
    // Three broken handlers: current index 1 with one animation, no animations at all, and one
    // animation with no frames.
    const fw::Entity past_the_end = spawn({{animation(0.1f, TimerMode::Repeating, {a})}, 1});
    const fw::Entity no_animations = spawn({{}, 0});
    const fw::Entity no_frames = spawn({{animation(0.1f, TimerMode::Repeating, {})}, 0});
    const fw::Entity sound = spawn({{animation(0.1f, TimerMode::Repeating, {a, b})}, 0});
    frame(0.1);
    EXPECT_EQ(shown(past_the_end), start);
    EXPECT_EQ(shown(no_animations), start);
    EXPECT_EQ(shown(no_frames), start);
    EXPECT_EQ(shown(sound), b);
}

}  // namespace

}  // namespace engine::animation
