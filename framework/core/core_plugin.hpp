#pragma once

#include "framework/app/plugin.hpp"

namespace fw {

// Transform and visibility propagation at the end of every frame's `PostUpdate`.
class CorePlugin : public Plugin {
public:
    // Adds the propagation systems to the `Propagate` schedule.
    void build(App& app) override;
};

}  // namespace fw
