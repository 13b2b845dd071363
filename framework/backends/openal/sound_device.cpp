#include "framework/backends/openal/sound_device.hpp"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace fw::openal {

struct SoundDevice::Opening {
    std::optional<AudioOutput> output;
    std::string why;
    bool done = false;
};

namespace {

// The openings that no device has settled yet. A program that ends without destroying its
// device (it found no display) waits for them at its exit and closes their devices, before
// OpenAL's own state is torn down under them.
struct Openings {
    std::mutex lock;
    std::condition_variable done;
    std::vector<std::shared_ptr<SoundDevice::Opening>> unsettled;
};

void close_unsettled();

Openings& openings() {
    static Openings all;
    // Registered after `all` is made, so it runs before `all` goes.
    static const bool closes_at_exit = std::atexit(close_unsettled) == 0;
    static_cast<void>(closes_at_exit);
    return all;
}

void close_unsettled() {
    Openings& all = openings();
    std::unique_lock lock(all.lock);
    for (const std::shared_ptr<SoundDevice::Opening>& opening : all.unsettled) {
        all.done.wait(lock, [&] { return opening->done; });
        opening->output.reset();
    }
    all.unsettled.clear();
}

}  // namespace

SoundDevice::SoundDevice() : opening_(std::make_shared<Opening>()) {
    Openings& all = openings();
    {
        const std::lock_guard lock(all.lock);
        all.unsettled.push_back(opening_);
    }
    std::thread([&all, opening = opening_] {
        std::string why;
        std::optional<AudioOutput> output = AudioOutput::open(why);
        const std::lock_guard lock(all.lock);
        if (output) opening->output.emplace(std::move(*output));
        opening->why = std::move(why);
        opening->done = true;
        all.done.notify_all();
    }).detach();
}

SoundDevice::~SoundDevice() {
    // The device must not close under the thread that opens it, nor on that thread once done.
    if (opening_) take()->output.reset();
}

bool SoundDevice::settled() {
    if (!opening_) return true;
    {
        const std::lock_guard lock(openings().lock);
        if (!opening_->done) return false;
    }
    settle();
    return true;
}

AudioOutput* SoundDevice::output() {
    if (opening_) settle();
    return output_ ? &*output_ : nullptr;
}

std::shared_ptr<SoundDevice::Opening> SoundDevice::take() {
    Openings& all = openings();
    std::shared_ptr<Opening> opening = std::exchange(opening_, nullptr);
    std::unique_lock lock(all.lock);
    all.done.wait(lock, [&] { return opening->done; });
    std::erase(all.unsettled, opening);
    return opening;
}

void SoundDevice::settle() {
    const std::shared_ptr<Opening> opening = take();
    if (opening->output) {
        output_.emplace(std::move(*opening->output));
        return;
    }
    std::cerr << "No sound: " << opening->why << "; playing silently\n";
}

}  // namespace fw::openal
