// Tinsel & Solder: the platform's window, renderer and sound with every picture drawn
// crisp, then the game on top.
#include "framework/app/app.hpp"
#include "framework/backends/default_plugins.hpp"
#include "src/main/assemble.hpp"

int main() {
    fw::App app;
    app.add_plugins(fw::DefaultPlugins("Tinsel & Solder", fw::gl::ImageFilter::Nearest));
    game::assemble(app);
    app.run();
}
