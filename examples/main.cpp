// The framework's smoke test on a real window: click for a sound, hover the middle of the
// window for a hand, hold the button there for a grabbing hand, Escape to quit.
#include "examples/smoke_example.hpp"
#include "framework/app/app.hpp"
#include "framework/backends/default_plugins.hpp"

int main() {
    fw::App app;
    app.add_plugins(fw::DefaultPlugins("Framework smoke test"));
    example::add_smoke_example(app);
    app.run();
}
