/*
 * Registers the mesh asset, the drawing resources, the atlas cleanup before `Render`, and the
 * ordered `Render` systems.
 */
#include "framework/render/render_plugin.hpp"

#include "framework/app/app.hpp"
#include "framework/assets/asset_plugin.hpp"
#include "framework/render/color.hpp"
#include "framework/render/draw_list.hpp"
#include "framework/render/glyph_atlas.hpp"
#include "framework/render/mesh.hpp"
#include "framework/render/queue.hpp"
#include "framework/render/redraw.hpp"
#include "framework/render/text_runs.hpp"

namespace fw {

void RenderPlugin::build(App& app) {
    add_asset<Mesh>(app);
    // Only a missing `ClearColor` is added, so a colour inserted before the plugin stays.
    if (!app.world().resource<ClearColor>()) app.insert_resource(ClearColor{});
    app.insert_resource(GlyphAtlases{});
    app.insert_resource(TextRuns{});
    app.insert_resource(DrawList{});
    app.insert_resource(Redraw{});
    app.add_systems(RenderPrepare, free_unused_atlases);
    // Both queue systems run between `begin_draw_list` and `sort_draw_list`, so the list is reset
    // before items arrive and sorted after all have. `decide_redraw` then sees the sorted list.
    app.add_systems(Render, begin_draw_list, system(queue_sprites).after(begin_draw_list).before(sort_draw_list),
                    system(queue_texts).after(begin_draw_list).before(sort_draw_list), sort_draw_list,
                    system(decide_redraw).after(sort_draw_list));
}

}  // namespace fw
