#include "framework/backends/openal/openal_plugin.hpp"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework/app/app.hpp"
#include "framework/audio/audio_plugin.hpp"
#include "framework/audio/playback_settings.hpp"
#include "framework/backends/openal/audio_output.hpp"
#include "framework/backends/openal/play_sources.hpp"

namespace fw::openal {

// What one opening leaves: the device with its context, or why there is none.
struct OpenAlPlugin::Opening {
    std::optional<AudioOutput> output;
    std::string why;
    bool done = false;
};

namespace {

// The openings whose device no plugin has taken yet. A program that ends before it builds
// its plugin (it found no display) waits for them at its exit and closes their devices,
// before OpenAL's own state is torn down under them.
struct Openings {
    std::mutex lock;
    std::condition_variable done;
    std::vector<std::shared_ptr<OpenAlPlugin::Opening>> untaken;
};

void close_untaken();

Openings& openings() {
    static Openings all;
    // Registered after `all` is made, so it runs before `all` goes.
    static const bool closes_at_exit = std::atexit(close_untaken) == 0;
    static_cast<void>(closes_at_exit);
    return all;
}

void close_untaken() {
    Openings& all = openings();
    std::unique_lock lock(all.lock);
    for (const std::shared_ptr<OpenAlPlugin::Opening>& opening : all.untaken) {
        all.done.wait(lock, [&] { return opening->done; });
        opening->output.reset();
    }
    all.untaken.clear();
}

// Waits for `opening` to finish and takes it off the untaken ones; its device stays in it.
void take(const std::shared_ptr<OpenAlPlugin::Opening>& opening) {
    Openings& all = openings();
    std::unique_lock lock(all.lock);
    all.done.wait(lock, [&] { return opening->done; });
    std::erase(all.untaken, opening);
}

}  // namespace

OpenAlPlugin::OpenAlPlugin() : opening_(std::make_shared<Opening>()) {
    Openings& all = openings();
    {
        const std::lock_guard lock(all.lock);
        all.untaken.push_back(opening_);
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

OpenAlPlugin::~OpenAlPlugin() {
    if (opening_) take(opening_);
}

void OpenAlPlugin::build(App& app) {
    take(opening_);
    const std::shared_ptr<Opening> opening = std::exchange(opening_, nullptr);
    if (!opening->output) {
        std::cerr << "No sound: " << opening->why << "; playing silently\n";
        app.add_plugins(AudioPlugin{});
        return;
    }
    if (!app.world().resource<GlobalVolume>()) app.insert_resource(GlobalVolume{});
    app.insert_resource(std::move(*opening->output));
    app.add_systems(PostUpdate, play_sources);
}

}  // namespace fw::openal
