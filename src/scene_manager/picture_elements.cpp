// The kinds that place one picture each: backgrounds, boards, the door, blueprints and the
// hidden assemblies.
#include "src/interactable/dragable.hpp"
#include "src/scene_manager/elements.hpp"
#include "src/scene_manager/sprite_entity.hpp"

namespace scene_manager {

using interactable::Board;
using interactable::Connect;
using interactable::Weldable;
using interactable::dragable::Dragable;

namespace {

// Shown entities take Inherited, so they follow their parent's visibility. Hidden ones stay hidden
// until a reveal system sets them to Inherited and removes their Pending.
constexpr fw::Visibility shown = fw::Visibility::Inherited;
constexpr fw::Visibility hidden = fw::Visibility::Hidden;

}  // namespace

// Centred on the origin at depth `z`, with no components beyond the sprite, transform and
// visibility.
void Background::spawn(std::vector<fw::Entity>& spawned, fw::Commands& commands, const fw::AssetServer& assets,
                       fw::Assets<fw::Mesh>&, fw::Assets<interactable::cable::CableMat>&, const float z) const {
    spawn_sprite(spawned, commands, picture(assets, image), {0.0f, 0.0f, z}, shown);
}

void Background::preload(const fw::AssetServer& assets, std::vector<fw::Handle<fw::Image>>& preloaded) const {
    preload_picture(assets, preloaded, image);
}

// The element's two-dimensional position and the depth `z` are joined into one translation. There
// are no interaction components.
void PlacedSprite::spawn(std::vector<fw::Entity>& spawned, fw::Commands& commands, const fw::AssetServer& assets,
                         fw::Assets<fw::Mesh>&, fw::Assets<interactable::cable::CableMat>&, const float z) const {
    spawn_sprite(spawned, commands, picture(assets, image), {position, z}, shown);
}

void PlacedSprite::preload(const fw::AssetServer& assets, std::vector<fw::Handle<fw::Image>>& preloaded) const {
    preload_picture(assets, preloaded, image);
}

// Carries Dragable but not Weldable, unlike the loose parts and DragToSpot.
void Blueprint::spawn(std::vector<fw::Entity>& spawned, fw::Commands& commands, const fw::AssetServer& assets,
                      fw::Assets<fw::Mesh>&, fw::Assets<interactable::cable::CableMat>&, const float z) const {
    spawn_sprite(spawned, commands, picture(assets, image), {position, z}, shown, Dragable{});
}

void Blueprint::preload(const fw::AssetServer& assets, std::vector<fw::Handle<fw::Image>>& preloaded) const {
    preload_picture(assets, preloaded, image);
}

// Starts at `start` and carries Connect with the element's goal and radius, alongside Dragable and
// Weldable.
void DragToSpot::spawn(std::vector<fw::Entity>& spawned, fw::Commands& commands, const fw::AssetServer& assets,
                       fw::Assets<fw::Mesh>&, fw::Assets<interactable::cable::CableMat>&, const float z) const {
    spawn_sprite(spawned, commands, picture(assets, image), {start, z}, shown, Dragable{}, Weldable{},
                 Connect{goal, radius});
}

void DragToSpot::preload(const fw::AssetServer& assets, std::vector<fw::Handle<fw::Image>>& preloaded) const {
    preload_picture(assets, preloaded, image);
}

// A dragable sprite tagged with Board, placed at the element's position.
void BoardPart::spawn(std::vector<fw::Entity>& spawned, fw::Commands& commands, const fw::AssetServer& assets,
                      fw::Assets<fw::Mesh>&, fw::Assets<interactable::cable::CableMat>&, const float z) const {
    spawn_sprite(spawned, commands, picture(assets, image), {position, z}, shown, Dragable{}, Board{});
}

void BoardPart::preload(const fw::AssetServer& assets, std::vector<fw::Handle<fw::Image>>& preloaded) const {
    preload_picture(assets, preloaded, image);
}

// Like BoardPart, with a Connection carrying connection_id added.
void ConnectionBoard::spawn(std::vector<fw::Entity>& spawned, fw::Commands& commands, const fw::AssetServer& assets,
                            fw::Assets<fw::Mesh>&, fw::Assets<interactable::cable::CableMat>&, const float z) const {
    spawn_sprite(spawned, commands, picture(assets, image), {position, z}, shown, Dragable{}, Board{},
                 Connection{connection_id});
}

void ConnectionBoard::preload(const fw::AssetServer& assets, std::vector<fw::Handle<fw::Image>>& preloaded) const {
    preload_picture(assets, preloaded, image);
}

// Spawned hidden at the origin with Pending. spawn_on_finished counts its SpawnOnFinished down
// once per FinishEvent and reveals it on the event after the count reaches zero. A count of 0
// shows it at the first event, and a count of 2 at the third. connect_to is copied in as a
// component.
void CasePart::spawn(std::vector<fw::Entity>& spawned, fw::Commands& commands, const fw::AssetServer& assets,
                     fw::Assets<fw::Mesh>&, fw::Assets<interactable::cable::CableMat>&, const float z) const {
    spawn_sprite(spawned, commands, picture(assets, image), {0.0f, 0.0f, z}, hidden, Dragable{}, Weldable{}, connect_to,
                 SpawnOnFinished{count}, Pending{});
}

void CasePart::preload(const fw::AssetServer& assets, std::vector<fw::Handle<fw::Image>>& preloaded) const {
    preload_picture(assets, preloaded, image);
}

// Like CasePart but at the element's position, with SwitchOnWeld holding connected_image as well.
void CompletedModule::spawn(std::vector<fw::Entity>& spawned, fw::Commands& commands, const fw::AssetServer& assets,
                            fw::Assets<fw::Mesh>&, fw::Assets<interactable::cable::CableMat>&, const float z) const {
    spawn_sprite(spawned, commands, picture(assets, image), {position, z}, hidden, Dragable{}, Weldable{}, connect_to,
                 SpawnOnFinished{count}, SwitchOnWeld{connected_image}, Pending{});
}

// Both pictures are requested: the starting one, and the connected_image that SwitchOnWeld
// carries.
void CompletedModule::preload(const fw::AssetServer& assets, std::vector<fw::Handle<fw::Image>>& preloaded) const {
    preload_picture(assets, preloaded, image);
    preload_picture(assets, preloaded, connected_image);
}

}  // namespace scene_manager
