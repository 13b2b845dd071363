#include "framework/backends/sdl/frame_pacer.hpp"

#include <algorithm>

namespace fw::sdl {

FramePacer::FramePacer(const Duration display_period, const bool vsync_accepted) : display_period_(display_period) {
    if (!vsync_accepted) pacing_ = true;
}

std::optional<FramePacer::Clock::time_point> FramePacer::frame_presented(const Clock::time_point now) {
    if (!pacing_) {
        if (last_presented_ && ++frames_seen_ > warm_up_frames) periods_.push_back(now - *last_presented_);
        last_presented_ = now;
        if (periods_.size() == measured_frames) decide();
    }
    if (!pacing()) {
        // The swap waited for the display, or is still being watched: the beat starts here.
        next_start_ = now;
        return std::nullopt;
    }
    // Starts keep to a fixed beat; a late frame moves the beat rather than rushing to catch up.
    next_start_ = std::max(next_start_ + paced_period, now);
    return next_start_;
}

FramePacer::Clock::time_point FramePacer::frame_skipped(const Clock::time_point now) {
    // The next presented frame's period would span this wait: only back-to-back presents are measured.
    last_presented_.reset();
    next_start_ = std::max(next_start_ + (pacing() ? paced_period : display_period_), now);
    return next_start_;
}

void FramePacer::decide() {
    // The median ignores the odd slow frame (a shader compile, a first upload).
    const auto middle = periods_.begin() + static_cast<std::ptrdiff_t>(periods_.size() / 2);
    std::nth_element(periods_.begin(), middle, periods_.end());
    // Waiting swaps come at the display's period; a frame well under it did not wait.
    pacing_ = *middle * 4 < display_period_ * 3;
    periods_.clear();
}

}  // namespace fw::sdl
