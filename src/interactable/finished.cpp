/*
 * Checks for completion. The empty check comes first, so a scene with no active weldable items
 * never finishes, and any loose item stops the check before the event is sent.
 */
#include "src/interactable/finished.hpp"

namespace interactable {

void finished(fw::Query<const Weldable, fw::Without<scene_manager::Pending>> weldables,
              fw::EventWriter<scene_manager::FinishEvent> events) {
    if (weldables.is_empty()) return;
    for (const Weldable& weldable : weldables) {
        if (!weldable.welded) return;
    }
    events.send(scene_manager::FinishEvent{});
}

}  // namespace interactable
