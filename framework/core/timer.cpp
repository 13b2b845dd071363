#include "framework/core/timer.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>

namespace fw {

namespace {

// A float carries about seven digits, far fewer than a nanosecond count needs: widening
// 0.1f as it is would give 100000001 ns, and a 0.1 s timer fed 0.05 s frames would miss its
// second tick. The shortest decimal that reads back as the same float is what was written.
double written_value(const float f) {
    std::array<char, 32> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), f);
    double value = 0.0;
    const auto read = std::from_chars(text.data(), written.ptr, value);
    if (written.ec != std::errc{} || read.ec != std::errc{}) {
        return static_cast<double>(f);
    }
    return value;
}

std::uint32_t saturate_count(const Duration::rep count) {
    constexpr auto most = std::numeric_limits<std::uint32_t>::max();
    return count >= Duration::rep{most} ? most : static_cast<std::uint32_t>(count);
}

}  // namespace

Timer::Timer(const Duration duration, const TimerMode mode)
    : duration_{std::max(duration, Duration::zero())}, mode_{mode} {}

Timer Timer::from_seconds(const float seconds, const TimerMode mode) {
    return Timer{fw::seconds(written_value(seconds)), mode};
}

Timer& Timer::tick(const Duration delta) {
    // A clock stepping back must not wind timers back.
    const Duration forward = std::max(delta, Duration::zero());
    if (mode_ == TimerMode::Once) {
        tick_once(forward);
    } else {
        tick_repeating(forward);
    }
    return *this;
}

void Timer::tick_once(const Duration delta) {
    times_finished_this_tick_ = 0;
    if (finished_) {
        return;
    }
    // Compared against what is left, so a huge delta cannot overflow the sum.
    const Duration left = duration_ - elapsed_;
    if (delta < left) {
        elapsed_ += delta;
        return;
    }
    elapsed_ = duration_;
    finished_ = true;
    times_finished_this_tick_ = 1;
}

void Timer::tick_repeating(const Duration delta) {
    if (duration_ == Duration::zero()) {
        // Every tick completes an empty period; dividing by it is not an option.
        elapsed_ = Duration::zero();
        finished_ = true;
        times_finished_this_tick_ = 1;
        return;
    }
    // elapsed_ + delta, split into periods and a remainder without forming the sum,
    // which could overflow for durations near Duration::max().
    Duration::rep periods = delta / duration_;
    const Duration rest = delta % duration_;
    const Duration left = duration_ - elapsed_;
    if (rest >= left) {
        ++periods;
        elapsed_ = rest - left;
    } else {
        elapsed_ += rest;
    }
    times_finished_this_tick_ = saturate_count(periods);
    finished_ = periods > 0;
}

bool Timer::finished() const { return finished_; }

bool Timer::just_finished() const { return times_finished_this_tick_ > 0; }

std::uint32_t Timer::times_finished_this_tick() const { return times_finished_this_tick_; }

Duration Timer::elapsed() const { return elapsed_; }

Duration Timer::duration() const { return duration_; }

TimerMode Timer::mode() const { return mode_; }

void Timer::reset() {
    elapsed_ = Duration::zero();
    finished_ = false;
    times_finished_this_tick_ = 0;
}

}  // namespace fw
