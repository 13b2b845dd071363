#pragma once

#include "framework/app/plugin.hpp"

namespace fw {

// The raw input events: `KeyboardInput`, `MouseButtonInput` and `GamepadEvent`. A backend sends them.
class InputPlugin : public Plugin {
public:
    // Registers the three event types.
    void build(App& app) override;
};

}  // namespace fw
