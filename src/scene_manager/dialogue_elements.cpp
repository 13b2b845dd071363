// The dialogue kinds: draggable carriers of "sprites/blank.png" with the words on a text child.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/render/text.hpp"
#include "src/interactable/dragable.hpp"
#include "src/menu/ui_font.hpp"
#include "src/scene_manager/elements.hpp"
#include "src/scene_manager/sprite_entity.hpp"

namespace scene_manager {

using interactable::Connect;
using interactable::Weldable;
using interactable::dragable::Dragable;

namespace {

// Where a carrier waits, above the dialogue box.
constexpr glm::vec2 carrier_start{0.0f, -150.0f};
// Where a placed line snaps: into the dialogue box.
constexpr Connect dialogue_box{{0.0f, -400.0f}, 100.0f};

// Spawns a carrier at `translation` with `components` and its text child showing `words`;
// lists the carrier, then the text.
template <class... C>
void spawn_carrier(std::vector<fw::Entity>& spawned, fw::Commands& commands, const fw::AssetServer& assets,
                   const std::string_view words, const glm::vec3 translation, const fw::Visibility visibility,
                   C... components) {
    const fw::Entity carrier = spawn_sprite(spawned, commands, picture(assets, "sprites/blank.png"), translation,
                                            visibility, std::move(components)...);
    fw::Text text{
        .sections = {fw::TextSection{std::string(words), menu::load_ui_font(assets), 20.0f, fw::black}},
        .alignment = fw::TextAlignment::Left,
        .bounds = glm::vec2(480.0f, 250.0f),
    };
    const fw::Entity child =
        commands.spawn(std::move(text), fw::Transform::from_xyz(0.0f, 0.0f, 0.01f), fw::Visibility::Inherited).id();
    spawned.push_back(child);
    commands.entity(child).set_parent(carrier);
}

// The pieces of `text` between newlines; a trailing newline leaves an empty last piece.
std::vector<std::string_view> lines_of(const std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    lines.push_back(text.substr(start));
    return lines;
}

}  // namespace

void DialogueText::spawn(std::vector<fw::Entity>& spawned, fw::Commands& commands, const fw::AssetServer& assets,
                         fw::Assets<fw::Mesh>&, fw::Assets<interactable::cable::CableMat>&, const float z) const {
    const std::vector<std::string_view> lines = lines_of(text);
    // The first line lies on top, the last at z + 1, all above the later elements.
    const float top = z + 2.0f;
    const auto n = static_cast<float>(lines.size());
    for (std::size_t k = 1; k <= lines.size(); ++k) {
        spawn_carrier(spawned, commands, assets, lines[k - 1], {carrier_start, top - static_cast<float>(k) / n},
                      fw::Visibility::Inherited, Dragable{}, dialogue_box, Weldable{});
    }
}

void DialogueText::preload(const fw::AssetServer&, std::vector<fw::Handle<fw::Image>>&) const {}

void DelayedText::spawn(std::vector<fw::Entity>& spawned, fw::Commands& commands, const fw::AssetServer& assets,
                        fw::Assets<fw::Mesh>&, fw::Assets<interactable::cable::CableMat>&, const float z) const {
    // A hint: never counts toward completion and never snaps.
    spawn_carrier(spawned, commands, assets, text, {carrier_start, z}, fw::Visibility::Hidden, Dragable{},
                  SpawnDelay{delay}, Pending{});
}

void DelayedText::preload(const fw::AssetServer&, std::vector<fw::Handle<fw::Image>>&) const {}

void ObjectiveText::spawn(std::vector<fw::Entity>& spawned, fw::Commands& commands, const fw::AssetServer& assets,
                          fw::Assets<fw::Mesh>&, fw::Assets<interactable::cable::CableMat>&, const float z) const {
    spawn_carrier(spawned, commands, assets, text, {carrier_start, z}, fw::Visibility::Hidden, Dragable{}, dialogue_box,
                  Weldable{}, SpawnOnFinished{count}, Pending{});
}

void ObjectiveText::preload(const fw::AssetServer&, std::vector<fw::Handle<fw::Image>>&) const {}

}  // namespace scene_manager
