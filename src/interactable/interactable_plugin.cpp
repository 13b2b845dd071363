#include "src/interactable/interactable_plugin.hpp"

#include "framework/app/app.hpp"
#include "src/engine/input_handler.hpp"
#include "src/interactable/cable.hpp"
#include "src/interactable/connect.hpp"
#include "src/interactable/dragable.hpp"
#include "src/interactable/finished.hpp"
#include "src/interactable/sounds.hpp"

namespace interactable {

void InteractablePlugin::build(fw::App& app) {
    using fw::system;
    app.add_event<SoundEvent>();
    app.insert_resource(dragable::Selected{});
    // `unweld` acts on the welded part that `select` has just chosen, before `drag` hands
    // the selection on to the part's board.
    app.add_systems(fw::Update, system(dragable::drag).after(dragable::select),
                    system(dragable::weld).after(dragable::select), system(dragable::weld_all).after(dragable::select),
                    system(dragable::unweld).after(dragable::select).before(dragable::drag),
                    system(cable::move_cable).after(dragable::select),
                    system(dragable::select).after(engine::input_handler::handle_input), play_sounds, connect,
                    cable::update_shader, cable::cable_physics, cable::cable_physics_move);
    app.add_systems(fw::PostUpdate, finished);
}

}  // namespace interactable
