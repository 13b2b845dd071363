/*
 * Checks the conversion from floating-point seconds to the integer nanosecond Duration and back,
 * then drives Timer through tick sequences in Once and Repeating modes. Each test builds a timer,
 * ticks it with chosen deltas and reads finished, just_finished, times_finished_this_tick and
 * elapsed after each tick. The cases cover rounding, clamping of negative, NaN and huge inputs,
 * overshoot, leftover time carried between periods, reset, and saturation at the limits of the
 * duration and count types.
 */
#include "framework/core/timer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "framework/core/time.hpp"

namespace fw {
namespace {

using std::chrono::milliseconds;

// One sixtieth of a second is 16'666'666.67 ns and must round up to 16'666'667, while 1.4e-9
// rounds down to 1 and 1.6e-9 up to 2. Negative and NaN inputs clamp to zero, and infinity or
// 1e300 saturate at Duration::max() instead of overflowing.
TEST(Seconds, RoundsToTheNearestNanosecond) {
    struct Case {
        double s;
        Duration expected;
    };
    const std::vector<Case> cases{
        {0.1, Duration{100'000'000}},
        {0.35, Duration{350'000'000}},
        {1.0 / 60.0, Duration{16'666'667}},
        {1.4e-9, Duration{1}},
        {1.6e-9, Duration{2}},
        {0.0, Duration{0}},
        {-0.5, Duration{0}},
        {std::numeric_limits<double>::quiet_NaN(), Duration{0}},
        {std::numeric_limits<double>::infinity(), Duration::max()},
        {1e300, Duration::max()},
    };
    for (const Case& c : cases) {
        // The streamed message names the input, since all cases share one test and a failure would
        // otherwise not say which one.
        EXPECT_EQ(seconds(c.s), c.expected) << "seconds(" << c.s << ")";
    }
}

TEST(Seconds, ReadsBackInSeconds) {
    // A quarter second is exact in float, so EXPECT_EQ holds, but 0.1 is not, so the second check
    // allows a few units in the last place.
    EXPECT_EQ(as_seconds(milliseconds{250}), 0.25f);
    EXPECT_FLOAT_EQ(as_seconds(seconds(0.1)), 0.1f);

    // The first argument is read back as the delta and the second as the elapsed total: 1000 hours
    // is 3'600'000 s, exact in a double.
    const Time time{milliseconds{20}, std::chrono::hours{1000}};
    EXPECT_EQ(time.delta_seconds(), 0.02f);
    EXPECT_EQ(time.elapsed_seconds(), 3'600'000.0);
    EXPECT_EQ(Time{}.delta_seconds(), 0.0f);
}

TEST(Timer, FromSecondsTakesTheFloatAsWritten) {
    // Widening 0.1f to double gives about 0.10000000149, which would round to 100'000'001 ns, and
    // 0.35f would give 349'999'994 ns, so these checks require the float's short decimal form to
    // be used.
    EXPECT_EQ(Timer::from_seconds(0.1f, TimerMode::Once).duration(), seconds(0.1));
    EXPECT_EQ(Timer::from_seconds(0.35f, TimerMode::Once).duration(), seconds(0.35));
    EXPECT_EQ(Timer::from_seconds(2.5f, TimerMode::Repeating).duration(), milliseconds{2500});
    EXPECT_EQ(Timer::from_seconds(-1.0f, TimerMode::Once).duration(), Duration::zero());
    EXPECT_EQ(Timer::from_seconds(0.1f, TimerMode::Repeating).mode(), TimerMode::Repeating);
}

// seconds(0.1) is exactly 100 ms, so five ticks sum to exactly 500 ms with no rounding drift.
TEST(Timer, OnceFinishesAtItsDurationAndStaysFinished) {
    Timer timer = Timer::from_seconds(0.5f, TimerMode::Once);
    for (int i = 1; i <= 4; ++i) {
        timer.tick(seconds(0.1));
        EXPECT_FALSE(timer.finished()) << "tick " << i;
        EXPECT_FALSE(timer.just_finished()) << "tick " << i;
    }
    EXPECT_EQ(timer.elapsed(), milliseconds{400});

    timer.tick(seconds(0.1));
    EXPECT_TRUE(timer.finished());
    EXPECT_TRUE(timer.just_finished());
    EXPECT_EQ(timer.times_finished_this_tick(), 1u);
    EXPECT_EQ(timer.elapsed(), milliseconds{500});

    timer.tick(seconds(0.1));
    EXPECT_TRUE(timer.finished());
    EXPECT_FALSE(timer.just_finished());
    EXPECT_EQ(timer.times_finished_this_tick(), 0u);
    EXPECT_EQ(timer.elapsed(), milliseconds{500});
}

// 200 + 250 = 450 ms overshoots the 300 ms duration, yet a Once timer counts one finish and stops
// elapsed at its duration.
TEST(Timer, OnceClampsAnOvershootAtItsDuration) {
    Timer timer{milliseconds{300}, TimerMode::Once};
    timer.tick(milliseconds{200}).tick(milliseconds{250});
    EXPECT_TRUE(timer.just_finished());
    EXPECT_EQ(timer.times_finished_this_tick(), 1u);
    EXPECT_EQ(timer.elapsed(), milliseconds{300});
}

TEST(Timer, ZeroDurationOnceFinishesAtItsFirstTick) {
    // The loop copies each timer, so both start unticked; Timer{} is expected to be a zero-length
    // Once timer, which finishes on a zero-length tick and never advances afterwards.
    for (Timer timer : {Timer{}, Timer{Duration::zero(), TimerMode::Once}}) {
        EXPECT_FALSE(timer.finished());
        EXPECT_EQ(timer.mode(), TimerMode::Once);
        timer.tick(Duration::zero());
        EXPECT_TRUE(timer.finished());
        EXPECT_TRUE(timer.just_finished());
        timer.tick(milliseconds{16});
        EXPECT_TRUE(timer.finished());
        EXPECT_FALSE(timer.just_finished());
        EXPECT_EQ(timer.elapsed(), Duration::zero());
    }
}

// With a 100 ms period and 50 ms ticks, every second tick completes a period and elapsed returns
// to zero there.
TEST(Timer, RepeatingFinishesOnEveryCompletedPeriod) {
    Timer timer = Timer::from_seconds(0.1f, TimerMode::Repeating);
    const std::vector<bool> finishes{false, true, false, true, false, true};
    for (std::size_t i = 0; i < finishes.size(); ++i) {
        timer.tick(seconds(0.05));
        EXPECT_EQ(timer.finished(), finishes[i]) << "tick " << i + 1;
        EXPECT_EQ(timer.just_finished(), finishes[i]) << "tick " << i + 1;
        EXPECT_EQ(timer.times_finished_this_tick(), finishes[i] ? 1u : 0u) << "tick " << i + 1;
        EXPECT_EQ(timer.elapsed(), finishes[i] ? Duration::zero() : milliseconds{50}) << "tick " << i + 1;
    }
}

TEST(Timer, RepeatingKeepsTheTimeLeftOver) {
    Timer timer{milliseconds{100}, TimerMode::Repeating};
    // 350 ms is three 100 ms periods plus 50 ms, which stays in elapsed for the next period.
    timer.tick(milliseconds{350});
    EXPECT_TRUE(timer.finished());
    EXPECT_TRUE(timer.just_finished());
    EXPECT_EQ(timer.times_finished_this_tick(), 3u);
    EXPECT_EQ(timer.elapsed(), milliseconds{50});

    // The carried 50 ms plus 40 ms makes 90 ms, still short of a period.
    timer.tick(milliseconds{40});
    EXPECT_FALSE(timer.finished());
    EXPECT_EQ(timer.times_finished_this_tick(), 0u);
    EXPECT_EQ(timer.elapsed(), milliseconds{90});

    // The leftover 90 ms plus 230 ms makes three periods and 20 ms.
    timer.tick(milliseconds{230});
    EXPECT_EQ(timer.times_finished_this_tick(), 3u);
    EXPECT_EQ(timer.elapsed(), milliseconds{20});
}

// A zero-length period counts exactly one finish per tick whatever the delta, rather than an
// unbounded number.
TEST(Timer, ZeroDurationRepeatingFinishesEveryTick) {
    Timer timer{Duration::zero(), TimerMode::Repeating};
    for (const Duration delta : {Duration{0}, Duration{milliseconds{16}}, Duration{milliseconds{1000}}}) {
        timer.tick(delta);
        EXPECT_TRUE(timer.finished());
        EXPECT_TRUE(timer.just_finished());
        EXPECT_EQ(timer.times_finished_this_tick(), 1u);
        EXPECT_EQ(timer.elapsed(), Duration::zero());
    }
}

TEST(Timer, ResetStartsOver) {
    Timer once{milliseconds{100}, TimerMode::Once};
    once.tick(milliseconds{150});
    once.reset();
    EXPECT_FALSE(once.finished());
    EXPECT_FALSE(once.just_finished());
    EXPECT_EQ(once.elapsed(), Duration::zero());
    once.tick(milliseconds{60});
    EXPECT_FALSE(once.finished());
    once.tick(milliseconds{60});
    EXPECT_TRUE(once.just_finished());

    Timer repeating{milliseconds{100}, TimerMode::Repeating};
    repeating.tick(milliseconds{250});
    // The 250 ms tick left 50 ms over; reset must drop it, since 50 + 90 would otherwise complete
    // a period on the next tick.
    repeating.reset();
    EXPECT_FALSE(repeating.finished());
    EXPECT_EQ(repeating.times_finished_this_tick(), 0u);
    EXPECT_EQ(repeating.elapsed(), Duration::zero());
    repeating.tick(milliseconds{90});
    EXPECT_FALSE(repeating.finished());
}

// A negative duration is clamped at construction, and a negative delta leaves elapsed unchanged at
// 50 ms rather than winding it back.
TEST(Timer, NegativeInputsCountAsZero) {
    Timer timer{milliseconds{-5}, TimerMode::Repeating};
    EXPECT_EQ(timer.duration(), Duration::zero());

    Timer once{milliseconds{100}, TimerMode::Once};
    once.tick(milliseconds{50}).tick(milliseconds{-30});
    EXPECT_EQ(once.elapsed(), milliseconds{50});

    Timer repeating{milliseconds{100}, TimerMode::Repeating};
    repeating.tick(milliseconds{50}).tick(milliseconds{-30});
    EXPECT_EQ(repeating.elapsed(), milliseconds{50});
    EXPECT_FALSE(repeating.finished());
}

TEST(Timer, ExtremeDurationsNeitherOverflowNorWrap) {
    Timer once{Duration::max(), TimerMode::Once};
    // 1 ms plus Duration::max() cannot fit, so elapsed must saturate at the maximum instead of
    // wrapping negative.
    once.tick(milliseconds{1}).tick(Duration::max());
    EXPECT_TRUE(once.just_finished());
    EXPECT_EQ(once.elapsed(), Duration::max());

    Timer long_repeating{Duration::max() - Duration{1}, TimerMode::Repeating};
    // The raw sum max - 10 + 20 would overflow, yet the expected leftover is that sum minus the
    // period max - 1, which is 11.
    long_repeating.tick(Duration::max() - Duration{10}).tick(Duration{20});
    EXPECT_EQ(long_repeating.times_finished_this_tick(), 1u);
    EXPECT_EQ(long_repeating.elapsed(), Duration{11});

    // Ten seconds of one-nanosecond periods is more than the count can hold.
    Timer fast{Duration{1}, TimerMode::Repeating};
    // 10 s holds 10'000'000'000 one-nanosecond periods, above the 4'294'967'295 a 32-bit count
    // holds, so the count saturates; 10 s divides evenly into periods, leaving elapsed at zero.
    fast.tick(std::chrono::seconds{10});
    EXPECT_EQ(fast.times_finished_this_tick(), std::numeric_limits<std::uint32_t>::max());
    EXPECT_EQ(fast.elapsed(), Duration::zero());
}

}  // namespace
}  // namespace fw
