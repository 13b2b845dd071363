/*
 * Returns a handle to the UI font; each call asks again.
 */
#include "src/menu/ui_font.hpp"

namespace menu {

fw::Handle<fw::Font> load_ui_font(const fw::AssetServer& assets) {
    return assets.load<fw::Font>("GeistMono-Regular.otf");
}

}  // namespace menu
