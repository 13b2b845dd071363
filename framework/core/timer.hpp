#pragma once

#include <cstdint>

#include "framework/core/time.hpp"

namespace fw {

// Whether a timer stops at its duration or starts over.
enum class TimerMode { Once, Repeating };

// Counts ticked frame durations up to a duration, once or over and over.
class Timer {
public:
    // Zero duration, Once, not finished: finishes at its first tick.
    Timer() = default;
    // A timer of the given duration; a negative duration counts as 0.
    Timer(Duration duration, TimerMode mode);
    // A timer of `seconds`, read as the shortest decimal that gives that float back.
    static Timer from_seconds(float seconds, TimerMode mode);

    // Advances by one frame's duration; a negative delta counts as 0.
    Timer& tick(Duration delta);
    // Once: the duration has been reached. Repeating: the last tick completed a period.
    bool finished() const;
    // The last tick completed the duration (or, repeating, at least one period).
    bool just_finished() const;
    // Periods completed by the last tick: 0 or 1 for Once, any number for Repeating.
    std::uint32_t times_finished_this_tick() const;
    // Time counted so far: clamped at the duration (Once) or left over from the last period.
    Duration elapsed() const;
    // The time to count up to.
    Duration duration() const;
    // Once or Repeating.
    TimerMode mode() const;
    // Back to the start: elapsed 0, not finished.
    void reset();

private:
    void tick_once(Duration delta);
    void tick_repeating(Duration delta);

    Duration duration_{};
    Duration elapsed_{};
    TimerMode mode_ = TimerMode::Once;
    bool finished_ = false;
    std::uint32_t times_finished_this_tick_ = 0;
};

}  // namespace fw
