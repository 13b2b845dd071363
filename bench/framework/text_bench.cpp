/*
 * Times laying out a large two-section text once every glyph it needs is already in the glyph
 * atlases. A monospace font is loaded and taken into the font store before any timing. One untimed
 * layout warms the atlases. Each timed iteration then lays the text out again, and the atlases'
 * rasterised count must not change.
 */
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "framework/app/app.hpp"
#include "framework/assets/asset_plugin.hpp"
#include "framework/assets/asset_server.hpp"
#include "framework/assets/assets.hpp"
#include "framework/assets/font.hpp"
#include "framework/render/glyph_atlas.hpp"
#include "framework/render/text.hpp"
#include "framework/render/text_layout.hpp"

namespace {

// A frame's layout of 100 lines of about 30 characters in two sections, from an atlas
// that holds every glyph already: the steady state of a text on screen.
void BM_LayOutHundredLinesFromAWarmAtlas(benchmark::State& state) {
    fw::App app;
    app.add_plugins(fw::AssetPlugin());
    const fw::AssetServer& server = *app.world().resource<fw::AssetServer>();
    // The font path is relative to the plugin's default asset root; `wait_idle` and the update
    // that follows move it into the font store.
    const fw::Handle<fw::Font> font = server.load<fw::Font>("GeistMono-Regular.otf");
    server.wait_idle();
    app.update(std::chrono::milliseconds(16));
    const fw::Assets<fw::Font>& fonts = *app.world().resource<fw::Assets<fw::Font>>();
    // A failed or missing load leaves nothing for `get` to return, and the benchmark stops.
    if (!fonts.get(font)) {
        state.SkipWithError("the font did not load");
        return;
    }

    fw::Text text{{{"", font, 20.0f, fw::white}, {"", font, 20.0f, fw::black}}, fw::TextAlignment::Center};
    for (int line = 0; line < 100; ++line) {
        text.sections[line % 2].value += "Line " + std::to_string(line) + ": the tubes need new solder\n";
    }
    fw::GlyphAtlases atlases;
    // This untimed layout rasterises every glyph, and `warm` records how many were drawn.
    fw::layout_text(text, fonts, atlases, 1.0f);
    const std::uint64_t warm = atlases.rasterised();

    std::size_t glyphs = 0;
    for (auto _ : state) {
        const fw::TextLayout layout = fw::layout_text(text, fonts, atlases, 1.0f);
        glyphs = layout.glyphs.size();
        benchmark::DoNotOptimize(layout.glyphs.data());
    }
    // Any growth in the count means a timed layout drew glyphs it should have found in the atlas.
    if (atlases.rasterised() != warm) state.SkipWithError("a warm layout rasterised glyphs");
    state.counters["glyphs"] = static_cast<double>(glyphs);
    // Items count glyphs laid out, the last layout's glyph count times the number of iterations.
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(glyphs));
}
BENCHMARK(BM_LayOutHundredLinesFromAWarmAtlas)->Unit(benchmark::kMicrosecond);

}  // namespace
