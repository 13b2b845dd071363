/*
 * Each frame, every draggable item gets half the pixel size of its picture as its drag half size.
 * Items whose picture is not loaded yet are skipped and tried again on the next frame.
 */
#include "src/scene_manager/bounds.hpp"

namespace scene_manager {

void bounds(fw::Query<interactable::dragable::Dragable, const fw::Sprite> items,
            const fw::Res<fw::Assets<fw::Image>> images) {
    for (auto [dragable, sprite] : items) {
        const fw::Image* picture = images->get(sprite.image);
        if (!picture) continue;
        dragable.half_size = {static_cast<float>(picture->width) * 0.5f, static_cast<float>(picture->height) * 0.5f};
    }
}

}  // namespace scene_manager
