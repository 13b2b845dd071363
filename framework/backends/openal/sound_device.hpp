#pragma once

#include <memory>
#include <optional>

#include "framework/backends/openal/audio_output.hpp"

namespace fw::openal {

// Resource: the default sound device, opened on a thread of its own so that nothing waits for
// it until a sound is to start. Either still opening, or settled: open with its output, or
// missing. Going, it waits for the opening if it still runs and closes the device.
class SoundDevice {
public:
    // Starts opening the device at once.
    SoundDevice();
    SoundDevice(SoundDevice&&) noexcept = default;
    SoundDevice& operator=(SoundDevice&&) = delete;
    ~SoundDevice();

    // Whether the opening has finished, taking its outcome if it just did; never waits.
    bool settled();
    // The output, waiting for the opening if it still runs; null if no device could be opened.
    AudioOutput* output();

    // What the opening thread leaves: the device, or why there is none.
    struct Opening;

private:
    // Waits for the opening to finish and takes it off the unsettled ones.
    std::shared_ptr<Opening> take();
    // Takes the finished opening's outcome; the first to find no device says so in one line.
    void settle();

    std::shared_ptr<Opening> opening_;  // until settled
    std::optional<AudioOutput> output_;
};

}  // namespace fw::openal
