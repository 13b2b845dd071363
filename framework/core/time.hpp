#pragma once

#include <chrono>

namespace fw {

// Every framework duration: whole nanoseconds, so sums of frame times are exact.
using Duration = std::chrono::nanoseconds;

// Seconds to the nearest nanosecond; negative or NaN gives 0, too large gives Duration::max().
Duration seconds(double s);

// A duration in single precision seconds, for maths that works in floats.
float as_seconds(Duration d);

// Resource: the frame clock.
struct Time {
    Duration delta{};    // this frame's duration; 0 in the first frame
    Duration elapsed{};  // sum of all deltas so far

    // This frame's duration in seconds.
    float delta_seconds() const;
    // Time since the first frame in seconds; double, as it only grows.
    double elapsed_seconds() const;
};

}  // namespace fw
