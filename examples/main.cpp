// The framework's smoke test on a real window: a picture, a two-colour title and a swaying
// ribbon; click for a sound, hover the middle of the window for a hand, hold the button
// there for a grabbing hand, Escape to quit. With --still the ribbon keeps its shape, so
// that nothing on the screen moves.
#include <string_view>

#include "examples/render_example.hpp"
#include "examples/smoke_example.hpp"
#include "framework/app/app.hpp"
#include "framework/backends/default_plugins.hpp"

int main(int argc, char** argv) {
    const bool still = argc > 1 && std::string_view(argv[1]) == "--still";
    fw::App app;
    app.add_plugins(fw::DefaultPlugins("Framework smoke test", fw::gl::ImageFilter::Nearest));
    example::add_smoke_example(app);
    example::add_render_example(app, !still);
    app.run();
}
