#pragma once

#include "framework/app/plugin.hpp"

namespace fw {

// The null audio: no device, but every sound lives as long as it would play. Used by the
// headless runner and the tests.
class AudioPlugin : public Plugin {
public:
    // Inserts `GlobalVolume` unless there is one and adds `track_playback` to `PostUpdate`.
    void build(App& app) override;
};

}  // namespace fw
