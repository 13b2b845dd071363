/*
 * Caches each entity's glyph run, keyed by its `Entity`. `run` lays the text out again only when
 * something other than colours, or the scale factor, differs. A colour-only change makes a new run
 * reusing the layout. Otherwise the same shared run comes back. `run` and `keep` mark entries as
 * seen, and `forget_unseen` drops unmarked ones and clears the marks, so only the calls between
 * two sweeps decide what survives.
 */
#include "framework/render/text_runs.hpp"

#include <algorithm>
#include <utility>

#include "framework/render/text_layout.hpp"

namespace fw {

namespace {

// Whether the two texts are laid out alike: all but their colours agree.
bool same_layout(const Text& a, const Text& b) {
    // Sizes are compared with `==`, so a NaN font size never matches and such a text is laid out
    // again on every call.
    const auto same_section = [](const TextSection& x, const TextSection& y) {
        return x.value == y.value && x.font == y.font && x.font_size == y.font_size;
    };
    // The four-iterator `std::equal` also fails when the section counts differ.
    return a.alignment == b.alignment && a.bounds == b.bounds &&
           std::equal(a.sections.begin(), a.sections.end(), b.sections.begin(), b.sections.end(), same_section);
}

bool same_colors(const Text& a, const Text& b) {
    return std::equal(a.sections.begin(), a.sections.end(), b.sections.begin(), b.sections.end(),
                      [](const TextSection& x, const TextSection& y) { return x.color == y.color; });
}

std::vector<Color> colors_of(const Text& text) {
    std::vector<Color> colors;
    colors.reserve(text.sections.size());
    for (const TextSection& section : text.sections) colors.push_back(section.color);
    return colors;
}

}  // namespace

std::shared_ptr<const GlyphRun> TextRuns::run(const Entity entity, const Text& text, const Assets<Font>& fonts,
                                              GlyphAtlases& atlases, const float scale_factor) {
    const bool loaded = std::all_of(text.sections.begin(), text.sections.end(),
                                    [&](const TextSection& section) { return fonts.get(section.font) != nullptr; });
    // Dropping the entry means a text whose font unloads is laid out afresh once the font loads.
    if (!loaded) {
        entries_.erase(key(entity));
        return nullptr;
    }
    Entry& entry = entries_[key(entity)];
    entry.seen = true;
    // An entry just made by `operator[]` has no run, so it always falls through to a full layout.
    if (entry.run && entry.scale_factor == scale_factor && same_layout(entry.text, text)) {
        if (same_colors(entry.text, text)) return entry.run;
        // A new run object is made rather than changing the shared one, so holders of the old run
        // keep its colours.
        entry.run = std::make_shared<const GlyphRun>(GlyphRun{entry.run->layout, colors_of(text)});
        entry.text = text;
        return entry.run;
    }
    // Counts full layouts only; colour-only updates do not count.
    ++layouts_;
    entry.run =
        std::make_shared<const GlyphRun>(GlyphRun{layout_text(text, fonts, atlases, scale_factor), colors_of(text)});
    entry.text = text;
    entry.scale_factor = scale_factor;
    return entry.run;
}

void TextRuns::keep(const Entity entity) {
    // Does nothing for an entity with no entry.
    if (const auto found = entries_.find(key(entity)); found != entries_.end()) found->second.seen = true;
}

void TextRuns::forget_unseen() {
    std::erase_if(entries_, [](const auto& entry) { return !entry.second.seen; });
    for (auto& [key, entry] : entries_) entry.seen = false;
}

}  // namespace fw
