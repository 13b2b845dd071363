#pragma once

#include "framework/app/plugin.hpp"

namespace fw::openal {

// Sound through OpenAL Soft on the default device. Without a device it prints one line and
// falls back to the null audio, so sounds still live as long as they would play.
class OpenAlPlugin : public Plugin {
public:
    // Opens the device and adds `play_sources` to `PostUpdate`, or adds the null audio.
    void build(App& app) override;
};

}  // namespace fw::openal
