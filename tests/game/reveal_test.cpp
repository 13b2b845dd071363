/*
 * Tests the reveal systems. An entity spawned Hidden and Pending becomes Inherited and loses
 * Pending once its SpawnDelay timer finishes. It is also revealed once it has let
 * SpawnOnFinished's count of finish events pass and then meets one more. The Reveal fixture runs
 * one zero-length frame on construction. Each test then spawns entities, sends FinishEvents and
 * runs frames before reading Pending, Visibility and the computed visibility.
 */
#include "src/scene_manager/reveal.hpp"

#include <gtest/gtest.h>

#include "src/scene_manager/components.hpp"
#include "src/scene_manager/elements.hpp"
#include "tests/game/scene_app.hpp"

namespace scene_test {

namespace {

using scene_manager::FinishEvent;
using scene_manager::Pending;
using scene_manager::SpawnDelay;
using scene_manager::SpawnOnFinished;

class Reveal : public SceneApp {
protected:
    Reveal() { frame(0.0); }

    bool pending(const fw::Entity entity) { return world().has<Pending>(entity); }
    // Reads the visibility computed in the last frame, not the Visibility field.
    bool shown(const fw::Entity entity) { return get<fw::ComputedVisibility>(entity)->visible; }
    // A pending, hidden entity that the given finish events reveal.
    fw::Entity waiting_for_finish(const std::uint64_t count) {
        // A count of n lets n finish events pass and reveals on the next one, so a count of 0
        // reveals on the first.
        return world().spawn(fw::Transform{}, fw::Visibility::Hidden, SpawnOnFinished{count}, Pending{});
    }
};

TEST_F(Reveal, ADelayedLineShowsInTheFrameThatReachesFiveSeconds) {
    const std::vector<fw::Entity> line =
        spawn(scene_manager::DelayedText("Hint", fw::Timer::from_seconds(5.0f, fw::TimerMode::Once)), 0.0f);
    const fw::Entity carrier = line[0];
    // Three frames of 1.25 s reach 3.75 s, short of the 5 s timer.
    for (int i = 1; i <= 3; ++i) {
        frame(1.25);
        EXPECT_TRUE(pending(carrier)) << i * 1.25 << " s";
        EXPECT_FALSE(shown(carrier));
        EXPECT_FALSE(shown(line[1]));
    }
    // The fourth frame reaches exactly 5 s and reveals within that frame.
    frame(1.25);
    EXPECT_FALSE(pending(carrier));
    EXPECT_EQ(*get<fw::Visibility>(carrier), fw::Visibility::Inherited);
    EXPECT_TRUE(shown(carrier));
    EXPECT_TRUE(shown(line[1]));

    // The timer stays, no longer advanced.
    frame(1.25);
    ASSERT_NE(get<SpawnDelay>(carrier), nullptr);
    EXPECT_EQ(get<SpawnDelay>(carrier)->timer.elapsed(), fw::seconds(5.0));
}

// Hidden again by hand, a revealed line stays hidden: nothing reveals it a second time.
TEST_F(Reveal, ADelayedLineIsRevealedOnce) {
    const fw::Entity carrier =
        spawn(scene_manager::DelayedText("Hint", fw::Timer::from_seconds(5.0f, fw::TimerMode::Once)), 0.0f)[0];
    frame(5.0);
    ASSERT_FALSE(pending(carrier));
    *get<fw::Visibility>(carrier) = fw::Visibility::Hidden;
    // Without Pending the reveal systems leave the entity alone, so the hidden state set by hand
    // stays.
    frame(5.0);
    EXPECT_EQ(*get<fw::Visibility>(carrier), fw::Visibility::Hidden);
}

TEST_F(Reveal, ACountOfTwoLetsTwoFinishEventsPass) {
    const fw::Entity entity = waiting_for_finish(2);
    frame();
    EXPECT_TRUE(pending(entity)) << "no event";
    for (int event = 1; event <= 2; ++event) {
        send(FinishEvent{});
        frame();
        EXPECT_TRUE(pending(entity)) << "event " << event;
        // Each event lowers the count by one: 2 becomes 1, then 0.
        EXPECT_EQ(get<SpawnOnFinished>(entity)->count, static_cast<std::uint64_t>(2 - event));
    }
    send(FinishEvent{});
    frame();
    EXPECT_FALSE(pending(entity));
    EXPECT_FALSE(world().has<SpawnOnFinished>(entity));
    EXPECT_EQ(*get<fw::Visibility>(entity), fw::Visibility::Inherited);
    EXPECT_TRUE(shown(entity));
}

TEST_F(Reveal, TwoUnreadEventsInOneRunCountTwice) {
    const fw::Entity at_zero = waiting_for_finish(0);
    const fw::Entity at_one = waiting_for_finish(1);
    const fw::Entity at_two = waiting_for_finish(2);
    // Both events are read in one frame. at_zero reveals on the first, at_one lets the first pass
    // and reveals on the second, and at_two uses both and waits with a count of 0.
    send(FinishEvent{});
    send(FinishEvent{});
    frame();
    EXPECT_FALSE(pending(at_zero));
    EXPECT_FALSE(pending(at_one));
    EXPECT_TRUE(pending(at_two));
    EXPECT_EQ(get<SpawnOnFinished>(at_two)->count, 0u);
}

}  // namespace

}  // namespace scene_test
