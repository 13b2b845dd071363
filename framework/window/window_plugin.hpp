#pragma once

#include <string>
#include <utility>

#include "framework/app/plugin.hpp"

namespace fw {

// The primary window: an entity with `Window` and `PrimaryWindow`, 1280 x 720 at scale 1
// until a backend reports the real window. Without a backend it is a virtual window.
class WindowPlugin : public Plugin {
public:
    // A window with this title; a program gives its own name, "fw" is the framework's.
    explicit WindowPlugin(std::string title = "fw") : title_(std::move(title)) {}

    // Spawns the primary window entity.
    void build(App& app) override;

private:
    std::string title_;
};

}  // namespace fw
