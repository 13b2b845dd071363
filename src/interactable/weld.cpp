/*
 * Welds loose parts onto boards and frees them again, on the `Weld`, `WeldAll` and `Unweld`
 * actions. `weld_onto` makes the part's translation relative to the board, divides its depth by
 * 100 and queues the reparenting. `unweld` undoes those steps in reverse order. All three systems
 * act on `Parts` and share each part's `Weldable` flag. The parent changes go through `Commands`,
 * while `welded` changes at once.
 */
#include <glm/vec2.hpp>

#include "src/interactable/dragable.hpp"

namespace interactable::dragable {

namespace {

using engine::input_handler::Action;
using engine::input_handler::index_of;

// Whether the part's centre lies on the board's box.
bool on_board(const fw::Transform& part, const fw::Transform& board, const Dragable& board_box) {
    // Only the part's centre is tested, so a part hanging mostly off the board still counts.
    return point_in_rect(glm::vec2(part.translation), glm::vec2(board.translation), board_box.half_size);
}

// Makes the part the board's child where it lies, a hundredth of its depth distance in
// front of (or behind) the board, so that welded parts keep their order.
void weld_onto(fw::Transform& part, Weldable& weldable, const fw::Entity part_entity, const fw::Transform& board,
               const fw::Entity board_entity, fw::EventWriter<SoundEvent>& sounds, fw::Commands& commands) {
    sounds.send(SoundEvent::WeldSound);
    // Only the board's translation is subtracted, not its rotation or scale. A part at (30,20,5)
    // on a board at (10,10,1) becomes (20,10,4), and then its z becomes 0.04.
    part.translation -= board.translation;
    part.translation.z /= 100.0f;
    // Set at once, although the parent change is only queued, so later checks in this frame
    // already see the part as welded.
    weldable.welded = true;
    commands.entity(part_entity).set_parent(board_entity);
}

}  // namespace

void weld(Parts parts, fw::Query<fw::Entity, const fw::Transform, const Dragable, fw::With<Board>> boards,
          const fw::ResMut<Selected> selected, fw::EventWriter<SoundEvent> sounds,
          const fw::Res<engine::input_handler::InputHandler> input, fw::Commands commands) {
    if (!input->just_pressed[index_of(Action::Weld)] || !selected->entity) return;
    const auto part = parts.get(*selected->entity);
    if (!part) return;
    auto [part_entity, transform, weldable] = *part;
    if (weldable.welded) return;
    // When boards overlap, the first in query order takes the part.
    for (const auto [board_entity, board, board_box] : boards) {
        if (!on_board(transform, board, board_box)) continue;
        weld_onto(transform, weldable, part_entity, board, board_entity, sounds, commands);
        *selected = Selected{};
        return;
    }
}

void weld_all(Parts parts, fw::Query<fw::Entity, const fw::Transform, const Dragable, fw::With<Board>> boards,
              fw::EventWriter<SoundEvent> sounds, const fw::Res<engine::input_handler::InputHandler> input,
              fw::Commands commands) {
    if (!input->just_pressed[index_of(Action::WeldAll)]) return;
    for (auto [part_entity, transform, weldable] : parts) {
        for (const auto [board_entity, board, board_box] : boards) {
            // Checking `welded` inside the board loop means a part welds onto only the first board
            // it lies on.
            if (weldable.welded || !on_board(transform, board, board_box)) continue;
            weld_onto(transform, weldable, part_entity, board, board_entity, sounds, commands);
        }
    }
}

void unweld(Parts parts, fw::Query<const fw::Transform, fw::With<Board>> boards, const fw::Res<Selected> selected,
            fw::EventWriter<SoundEvent> sounds, const fw::Res<engine::input_handler::InputHandler> input,
            fw::Commands commands) {
    if (!input->just_pressed[index_of(Action::Unweld)] || !selected->entity) return;
    const auto part = parts.get(*selected->entity);
    if (!part) return;
    auto [part_entity, transform, weldable] = *part;
    // A scene holds at most one board: the one the part is welded to.
    if (!weldable.welded || boards.is_empty()) return;
    // The first board in the query is taken as the one the part is welded to.
    const fw::Transform& board = *boards.begin();
    sounds.send(SoundEvent::UnweldSound);
    // The reverse of `weld_onto`: 0.04 becomes 4, and adding the board's (10,10,1) gives back
    // (30,20,5). Multiplying must come before adding, or the board's depth would be scaled too.
    transform.translation.z *= 100.0f;
    transform.translation += board.translation;
    weldable.welded = false;
    commands.entity(part_entity).remove_parent();
}

}  // namespace interactable::dragable
