#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "framework/assets/assets.hpp"
#include "framework/assets/font.hpp"
#include "framework/ecs/entity.hpp"
#include "framework/render/draw_list.hpp"
#include "framework/render/glyph_atlas.hpp"
#include "framework/render/text.hpp"

namespace fw {

// Resource: the glyph run of every text entity, kept until its text, fonts, sizes, alignment,
// bounds or the scale factor change, so that a text shown again is neither laid out again
// nor drawn from a new run. A change of colour alone keeps the layout.
class TextRuns {
public:
    // The run of `text` on `entity` for a window of `scale_factor`; none while one of the
    // text's fonts has not loaded.
    std::shared_ptr<const GlyphRun> run(Entity entity, const Text& text, const Assets<Font>& fonts,
                                        GlyphAtlases& atlases, float scale_factor);
    // Keeps the run of a text that is not shown now.
    void keep(Entity entity);
    // Forgets the runs of the entities neither asked for nor kept since the last call.
    void forget_unseen();

    // How many layouts have been made, ever.
    std::uint64_t layouts() const { return layouts_; }
    // How many texts have a run kept.
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        Text text;
        float scale_factor = 1.0f;
        std::shared_ptr<const GlyphRun> run;
        bool seen = true;
    };

    static std::uint64_t key(Entity entity) { return std::uint64_t{entity.generation} << 32 | entity.index; }

    std::unordered_map<std::uint64_t, Entry> entries_;
    std::uint64_t layouts_ = 0;
};

}  // namespace fw
