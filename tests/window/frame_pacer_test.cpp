#include "framework/backends/sdl/frame_pacer.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <optional>

namespace fw::window_test {

namespace {

using sdl::FramePacer;
using std::chrono::microseconds;
using std::chrono::milliseconds;

constexpr Duration sixty_hertz = FramePacer::paced_period;

// A clock that frames move on: each frame works for a while, is presented, and the next one
// starts when the pacer allows, as in the runner.
struct Frames {
    explicit Frames(FramePacer& pacer) : pacer(pacer) {}

    std::optional<FramePacer::Clock::time_point> present(const Duration work) {
        now += work;
        const auto next = pacer.frame_presented(now);
        if (next && *next > now) now = *next;
        return next;
    }

    // A frame that works for a while and presents nothing; it sleeps until the pacer says.
    void skip(const Duration work) {
        now += work;
        const auto next = pacer.frame_skipped(now);
        EXPECT_GE(next, now);
        now = next;
    }

    FramePacer& pacer;
    FramePacer::Clock::time_point now{};
};

constexpr std::size_t frames_to_decide = FramePacer::warm_up_frames + FramePacer::measured_frames + 1;

TEST(FramePacer, SwapsThatDoNotWaitGetPacedTo60AFrameAfterMeasuring) {
    FramePacer pacer(sixty_hertz, true);
    Frames frames(pacer);
    for (std::size_t i = 1; i < frames_to_decide; ++i) {
        EXPECT_FALSE(frames.present(milliseconds(1)).has_value()) << "frame " << i;
    }
    EXPECT_TRUE(frames.present(milliseconds(1)).has_value());
    EXPECT_TRUE(pacer.pacing());
    const auto decided = frames.now;
    for (int i = 0; i < 60; ++i) frames.present(milliseconds(1));
    EXPECT_EQ(frames.now - decided, 60 * sixty_hertz);
}

TEST(FramePacer, SwapsThatWaitForTheDisplayAreLeftAlone) {
    for (const Duration refresh : {Duration(sixty_hertz), Duration(microseconds(6944))}) {
        FramePacer pacer(refresh, true);
        Frames frames(pacer);
        // Mostly on the beat, with a few frames that missed one.
        for (std::size_t i = 0; i < 3 * frames_to_decide; ++i) {
            EXPECT_FALSE(frames.present(i % 7 == 0 ? 2 * refresh : refresh).has_value()) << "frame " << i;
        }
        EXPECT_FALSE(pacer.pacing());
    }
}

TEST(FramePacer, OddSlowFramesDoNotHideMissingVsync) {
    FramePacer pacer(sixty_hertz, true);
    Frames frames(pacer);
    for (std::size_t i = 0; i < frames_to_decide; ++i) frames.present(i % 5 == 0 ? milliseconds(100) : milliseconds(2));
    EXPECT_TRUE(pacer.pacing());
}

TEST(FramePacer, WithoutASwapIntervalPacesFromTheFirstFrame) {
    FramePacer pacer(sixty_hertz, false);
    Frames frames(pacer);
    EXPECT_TRUE(pacer.pacing());
    frames.present(milliseconds(2));
    const auto first = frames.now;
    const auto next = frames.present(milliseconds(2));
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(*next - first, sixty_hertz);
}

// A frame that overruns its slot starts the next beat from when it ended: no burst of
// short frames to catch up.
TEST(FramePacer, ALateFrameMovesTheBeatInsteadOfRushing) {
    FramePacer pacer(sixty_hertz, false);
    Frames frames(pacer);
    frames.present(milliseconds(1));
    frames.present(milliseconds(50));
    const auto late = frames.now;
    const auto after_late = frames.present(milliseconds(1));
    ASSERT_TRUE(after_late.has_value());
    EXPECT_EQ(*after_late, late + sixty_hertz);
}

// A frame that presents nothing has no swap to wait on: it always sleeps to the beat, of the
// display while the pacer watches or trusts the swaps, of 60 a second once it paces.
TEST(FramePacer, FramesThatPresentNothingKeepToTheBeat) {
    for (const bool vsync : {true, false}) {
        const Duration refresh = microseconds(6944);
        FramePacer pacer(refresh, vsync);
        Frames frames(pacer);
        frames.present(milliseconds(1));
        const auto start = frames.now;
        for (int i = 0; i < 30; ++i) frames.skip(microseconds(100));
        EXPECT_EQ(frames.now - start, 30 * (vsync ? refresh : sixty_hertz)) << vsync;
    }
}

// Only presents back to back are measured: the sleep of a frame between them that presented
// nothing would pass for a swap that waited for the display.
TEST(FramePacer, SleepsBetweenPresentsDoNotPassForVsync) {
    FramePacer pacer(sixty_hertz, true);
    Frames frames(pacer);
    for (std::size_t i = 0; i < 3 * frames_to_decide; ++i) {
        frames.present(milliseconds(1));
        frames.skip(milliseconds(1));
    }
    EXPECT_FALSE(pacer.pacing()) << "decided on periods that held a sleep";
    for (std::size_t i = 0; i < frames_to_decide; ++i) frames.present(milliseconds(1));
    EXPECT_TRUE(pacer.pacing());
}

}  // namespace

}  // namespace fw::window_test
