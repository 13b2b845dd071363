#pragma once

namespace fw {

class App;

// A group of resources, events and systems that registers itself with an app.
class Plugin {
public:
    virtual ~Plugin() = default;
    // Registers the plugin's parts with `app`.
    virtual void build(App& app) = 0;
};

}  // namespace fw
