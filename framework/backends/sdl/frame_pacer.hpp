#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <vector>

#include "framework/core/time.hpp"

namespace fw::sdl {

// Holds frames to 60 per second where swapping the buffers does not wait for the display.
// A swap interval that SDL accepts may still not block (a virtual X server gives no vsync),
// so the pacer watches the first frames: if they come much faster than the display
// refreshes, it sleeps from then on.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // The time between frames when paced: a sixtieth of a second.
    static constexpr Duration paced_period = std::chrono::nanoseconds(1'000'000'000 / 60);
    // Frames left out of the measurement at the start, which are slow for other reasons.
    static constexpr std::size_t warm_up_frames = 5;
    // Frame periods measured before deciding.
    static constexpr std::size_t measured_frames = 30;

    // `display_period`: the display's refresh period; `vsync_accepted`: whether SDL took a
    // swap interval at all (without one, the pacer sleeps from the first frame).
    FramePacer(Duration display_period, bool vsync_accepted);

    // Takes the time at which a frame was presented; returns when the next frame may start,
    // or none if it may start at once.
    std::optional<Clock::time_point> frame_presented(Clock::time_point now);

    // Takes the time at which a frame ended that presented nothing, so no swap waited for the
    // display; returns when the next frame may start: a display period (a paced one when
    // pacing) after the one before, so that a still screen does not spin.
    Clock::time_point frame_skipped(Clock::time_point now);

    // Whether the pacer sleeps (false while it is still measuring).
    bool pacing() const { return pacing_.value_or(false); }

private:
    void decide();

    Duration display_period_;
    std::optional<bool> pacing_;
    std::optional<Clock::time_point> last_presented_;
    std::size_t frames_seen_ = 0;
    std::vector<Duration> periods_;
    Clock::time_point next_start_{};
};

}  // namespace fw::sdl
