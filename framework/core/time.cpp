#include "framework/core/time.hpp"

#include <cmath>
#include <limits>

namespace fw {

namespace {

double as_double_seconds(const Duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

Duration seconds(const double s) {
    // Written so that NaN fails the test along with zero and negatives.
    if (!(s > 0.0)) {
        return Duration::zero();
    }
    const double ns = std::round(s * 1e9);
    // The cast below is undefined for values past the range, infinity included.
    constexpr auto max_ns = static_cast<double>(std::numeric_limits<Duration::rep>::max());
    if (ns >= max_ns) {
        return Duration::max();
    }
    return Duration{static_cast<Duration::rep>(ns)};
}

float as_seconds(const Duration d) {
    // Divide in double and narrow once, rather than lose digits of the count first.
    return static_cast<float>(as_double_seconds(d));
}

float Time::delta_seconds() const { return as_seconds(delta); }

double Time::elapsed_seconds() const { return as_double_seconds(elapsed); }

}  // namespace fw
