#include "src/main/next_level.hpp"

#include <cstdint>
#include <utility>
#include <vector>

#include "src/save.hpp"

namespace game {

using engine::input_handler::Action;
using engine::input_handler::index_of;

void next_level(fw::Commands commands, fw::EventReader<scene_manager::FinishEvent> finished,
                const fw::ResMut<scene_manager::SceneManager> manager, const fw::Res<fw::AssetServer> assets,
                const fw::Res<engine::input_handler::InputHandler> input, const fw::ResMut<fw::Assets<fw::Mesh>> meshes,
                const fw::ResMut<fw::Assets<interactable::cable::CableMat>> materials,
                const fw::ResMut<menu::MenuManager> menus) {
    // One event per run: the scene stands finished in every frame that sends one.
    if (finished.next() == nullptr) return;
    if (!input->just_pressed[index_of(Action::NextLevel)] && !manager->scenes[manager->current].auto_advance) return;
    // The finished scene's other events must not advance the next one.
    finished.clear();

    if (manager->current + 1 == manager->scenes.size()) {
        manager->current = 0;
        scene_manager::despawn_scene(*manager, commands);
        menus->current = menu::MenuKind::Main;
        return;
    }

    // The new scene's spawns are queued before the old one's despawns, so that both take
    // effect in one batch and no frame shows both scenes or neither.
    const std::vector<fw::Entity> old_scene = std::exchange(manager->spawned, {});
    ++manager->current;
    save::save_progress(static_cast<std::uint8_t>(manager->current));
    scene_manager::spawn_scene_elements(manager->scenes[manager->current].elements, commands, *assets, manager->spawned,
                                        *meshes, *materials);
    // The new scene's sprites hold the pictures that were preloaded for it.
    manager->preloaded.clear();
    for (const fw::Entity entity : old_scene) commands.entity(entity).despawn();

    if (manager->current + 1 < manager->scenes.size()) {
        for (const auto& element : manager->scenes[manager->current + 1].elements) {
            element->preload(*assets, manager->preloaded);
        }
    }
}

}  // namespace game
