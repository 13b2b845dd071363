#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "framework/app/app.hpp"
#include "framework/assets/asset_plugin.hpp"
#include "framework/assets/asset_server.hpp"
#include "framework/assets/assets.hpp"
#include "framework/assets/font.hpp"
#include "framework/render/color.hpp"
#include "framework/render/glyph_atlas.hpp"
#include "framework/render/text.hpp"
#include "framework/render/text_layout.hpp"
#include "src/main/script.hpp"
#include "src/menu/ui_font.hpp"
#include "tests/game/script_texts.hpp"

namespace game {

namespace {

// A carrier shows its words in 20-px text wrapped at 480 px; its picture holds four rows.
constexpr float text_size = 20.0f;
constexpr glm::vec2 text_bounds{480.0f, 250.0f};
constexpr std::size_t carrier_rows = 4;

// Every slip the player reads, laid out in the game's own font as its carrier lays it out.
TEST(DialogueFit, EveryLineFitsItsCarrier) {
    fw::App app;
    app.add_plugins(fw::AssetPlugin());
    const fw::AssetServer& server = *app.world().resource<fw::AssetServer>();
    const fw::Handle<fw::Font> font = menu::load_ui_font(server);
    server.wait_idle();
    app.update(std::chrono::milliseconds(16));
    const auto& fonts = *app.world().resource<fw::Assets<fw::Font>>();
    ASSERT_NE(fonts.get(font), nullptr) << "expected the font in " << fw::default_assets_root();
    fw::GlyphAtlases atlases;

    const std::vector<scene_manager::Scene> scenes = story();
    std::size_t most_rows = 0;
    for (const test_support::ScriptText& text : test_support::script_texts(scenes)) {
        // A hint or an objective is one slip for its whole text; dialogue is one per line.
        const std::vector<std::string_view> words = text.kind == test_support::TextKind::Dialogue
                                                        ? test_support::lines_of(text.text)
                                                        : std::vector<std::string_view>{text.text};
        for (const std::string_view line : words) {
            const fw::Text slip{.sections = {{std::string(line), font, text_size, fw::black}},
                                .alignment = fw::TextAlignment::Left,
                                .bounds = text_bounds};
            const fw::TextLayout layout = fw::layout_text(slip, fonts, atlases, 1.0f);
            EXPECT_LE(layout.lines, carrier_rows) << "scene " << text.scene << ": \"" << line << "\"";
            EXPECT_LE(layout.size.x, text_bounds.x) << "scene " << text.scene << ": \"" << line << "\"";
            most_rows = std::max(most_rows, layout.lines);
        }
    }
    // The longest slips wrap: the measure is real.
    EXPECT_GT(most_rows, 1u);
}

}  // namespace

}  // namespace game
