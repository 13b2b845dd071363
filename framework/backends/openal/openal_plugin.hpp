#pragma once

#include <memory>

#include "framework/app/plugin.hpp"

namespace fw::openal {

// Sound through OpenAL Soft on the default device. Without a device it prints one line and
// falls back to the null audio, so sounds still live as long as they would play.
class OpenAlPlugin : public Plugin {
public:
    // Starts opening the device on a thread of its own at once, so that the opening overlaps
    // whatever is built before this plugin (the window and its GL context).
    OpenAlPlugin();
    OpenAlPlugin(const OpenAlPlugin&) = delete;
    OpenAlPlugin& operator=(const OpenAlPlugin&) = delete;
    // Closes the device if the plugin was never built.
    ~OpenAlPlugin() override;

    // Takes the opened device and adds `play_sources` to `PostUpdate`, or adds the null audio.
    void build(App& app) override;

    // What the opening thread leaves for `build`: the device, or why there is none.
    struct Opening;

private:
    std::shared_ptr<Opening> opening_;
};

}  // namespace fw::openal
