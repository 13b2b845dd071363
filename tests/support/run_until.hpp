#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "framework/app/app.hpp"

namespace fw::test_support {

// Steps frames of the real time passed, a few milliseconds apart, until `done` holds after
// a frame; false if ten seconds pass first. For what a backend finishes in real time, such as
// a sound played to its end.
inline bool run_until(App& app, const std::function<bool()>& done) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    auto last = Clock::now();
    while (Clock::now() < deadline) {
        const auto now = Clock::now();
        app.update(now - last);
        last = now;
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

}  // namespace fw::test_support
