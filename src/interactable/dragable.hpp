#pragma once

#include <glm/vec2.hpp>
#include <optional>

#include "framework/core/time.hpp"
#include "framework/core/transform.hpp"
#include "framework/ecs/commands.hpp"
#include "framework/ecs/entity.hpp"
#include "framework/ecs/hierarchy.hpp"
#include "framework/ecs/query.hpp"
#include "framework/ecs/system_param.hpp"
#include "src/engine/cursor.hpp"
#include "src/engine/input_handler.hpp"
#include "src/interactable/components.hpp"
#include "src/interactable/sounds.hpp"
#include "src/menu/menu_manager.hpp"
#include "src/scene_manager/components.hpp"

namespace interactable::dragable {

// Component: the item can be picked and dragged. `half_size` is half the width and height
// of its hit box, centred on its world position, neither rotated nor scaled with it.
struct Dragable {
    glm::vec2 half_size{};
};

// Resource: the item under the cursor or being held, and whether it is held.
struct Selected {
    std::optional<fw::Entity> entity{};
    bool holding = false;
};

// Whether `point` lies strictly inside the box of centre `centre` and half size `half_size`;
// a point on an edge, an empty box and a NaN anywhere are outside.
bool point_in_rect(glm::vec2 point, glm::vec2 centre, glm::vec2 half_size);

// The loose or welded parts that welding acts on: no boards, no assemblies, nothing that
// snaps onto a point, nothing pending.
using Parts =
    fw::Query<fw::Entity, fw::Transform, Weldable, fw::With<Dragable>, fw::Without<Board>,
              fw::Without<scene_manager::ConnectTo>, fw::Without<Connect>, fw::Without<scene_manager::Pending>>;

// System (Update, after `handle_input`): selects the topmost pickable item under the cursor
// unless one is held; a menu that is open empties the selection.
void select(fw::Query<fw::Entity, const fw::GlobalTransform, fw::Transform, const Dragable, fw::Option<const Weldable>,
                      fw::Option<const Connect>, fw::Without<scene_manager::Pending>>
                items,
            fw::ResMut<Selected> selected, fw::ResMut<engine::Mouse> mouse, fw::Res<menu::MenuManager> menus);

// System (Update, after `select`): takes and lets go of the selected item on `PickUp`, moves
// and turns the held one with the cursor, hands a welded part's selection to its parent and
// chooses the cursor icon.
void drag(fw::Query<fw::Transform, fw::Option<const RotateMoveDir>, fw::Option<const Weldable>,
                    fw::Option<const fw::Parent>, fw::With<Dragable>, fw::Without<scene_manager::Pending>>
              items,
          fw::ResMut<Selected> selected, fw::EventWriter<SoundEvent> sounds, fw::Res<fw::Time> time,
          fw::ResMut<engine::Mouse> mouse, fw::Res<engine::input_handler::InputHandler> input,
          fw::Local<std::optional<fw::Entity>> last_selected);

// System (Update, after `select`): on `Weld`, welds the selected loose part onto the first
// board under it and empties the selection.
void weld(Parts parts, fw::Query<fw::Entity, const fw::Transform, const Dragable, fw::With<Board>> boards,
          fw::ResMut<Selected> selected, fw::EventWriter<SoundEvent> sounds,
          fw::Res<engine::input_handler::InputHandler> input, fw::Commands commands);

// System (Update, after `select`): on `WeldAll`, welds every loose part that lies on a board.
void weld_all(Parts parts, fw::Query<fw::Entity, const fw::Transform, const Dragable, fw::With<Board>> boards,
              fw::EventWriter<SoundEvent> sounds, fw::Res<engine::input_handler::InputHandler> input,
              fw::Commands commands);

// System (Update, after `select`, before `drag`): on `Unweld`, frees the selected welded part
// from the board, back to where it lies in the world.
void unweld(Parts parts, fw::Query<const fw::Transform, fw::With<Board>> boards, fw::Res<Selected> selected,
            fw::EventWriter<SoundEvent> sounds, fw::Res<engine::input_handler::InputHandler> input,
            fw::Commands commands);

}  // namespace interactable::dragable
