#pragma once

#include <optional>

#include "framework/app/plugin.hpp"
#include "framework/backends/openal/sound_device.hpp"

namespace fw::openal {

// Sound through OpenAL Soft on the default device, which comes into use once it has opened.
// Without a device it prints one line and plays as the null audio does, so sounds still live
// as long as they would play.
class OpenAlPlugin : public Plugin {
public:
    // Starts opening the device on a thread of its own at once, so that the opening overlaps
    // whatever is built and drawn before the first sound starts.
    OpenAlPlugin() : device_(std::in_place) {}
    OpenAlPlugin(const OpenAlPlugin&) = delete;
    OpenAlPlugin& operator=(const OpenAlPlugin&) = delete;
    ~OpenAlPlugin() override = default;

    // Inserts the device, still opening, and adds `play_sources` to `PostUpdate`; never waits.
    void build(App& app) override;

private:
    std::optional<SoundDevice> device_;
};

}  // namespace fw::openal
