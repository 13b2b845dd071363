/*
 * Declares the element kinds that scenes are built from. Each kind derives from `SceneElement` and
 * overrides two calls. `spawn` creates the element's entities through `commands` at depth `z`, and
 * `preload` adds the picture handles it needs to `preloaded`. The text and path fields are
 * `std::string_view`s and own nothing, so what they view must outlive the element. The
 * `connection_id` fields are receiver numbers, and a `ConnectTo::id` names one of them for the
 * `connection` system. The `count` fields are handed to `SpawnOnFinished`.
 */
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string_view>
#include <utility>

#include "framework/core/timer.hpp"
#include "src/interactable/components.hpp"
#include "src/scene_manager/components.hpp"
#include "src/scene_manager/scene_manager.hpp"

namespace scene_manager {

// The place of a loose part of depth `i` in the pile at the left of the window.
glm::vec3 pile_position(float i);

// Dialogue: one draggable line per newline-separated piece of `text`.
struct DialogueText final : SceneElement {
    // `explicit` stops a bare string view from turning into an element implicitly.
    explicit DialogueText(std::string_view text) : text(text) {}
    // Spawns one carrier per piece, all at (0, -150), each snapping to the box at (0, -400) within
    // 100. The k-th of n pieces lies at depth z + 2 - k/n, so four pieces at z = 0 sit at 1.75,
    // 1.5, 1.25 and 1, with the first on top. A trailing newline adds an empty carrier. Each
    // carrier is listed in `spawned`, followed by its text child.
    void spawn(std::vector<fw::Entity>& spawned, fw::Commands& commands, const fw::AssetServer& assets,
               fw::Assets<fw::Mesh>& meshes, fw::Assets<interactable::cable::CableMat>& materials,
               float z) const override;
    // Adds no handles to `preloaded`, and neither do the other two text kinds.
    void preload(const fw::AssetServer& assets, std::vector<fw::Handle<fw::Image>>& preloaded) const override;

    // The spawned text copies each piece into its own `std::string`, so only spawning needs this
    // view to be valid.
    std::string_view text;
};

// A picture centred at `position`.
struct PlacedSprite final : SceneElement {
    PlacedSprite(glm::vec2 position, std::string_view image) : position(position), image(image) {}
    void spawn(std::vector<fw::Entity>& spawned, fw::Commands& commands, const fw::AssetServer& assets,
               fw::Assets<fw::Mesh>& meshes, fw::Assets<interactable::cable::CableMat>& materials,
               float z) const override;
    void preload(const fw::AssetServer& assets, std::vector<fw::Handle<fw::Image>>& preloaded) const override;

    glm::vec2 position;
    std::string_view image;
};

// A hint line, hidden until `delay` has run out.
struct DelayedText final : SceneElement {
    DelayedText(std::string_view text, fw::Timer delay) : text(text), delay(std::move(delay)) {}
    // Spawns a single carrier at (0, -150) and depth z, hidden and `Pending`, holding a copy of
    // `delay` in `SpawnDelay`. It has no snap point and no `Weldable`, so it can be dragged but
    // never welds.
    void spawn(std::vector<fw::Entity>& spawned, fw::Commands& commands, const fw::AssetServer& assets,
               fw::Assets<fw::Mesh>& meshes, fw::Assets<interactable::cable::CableMat>& materials,
               float z) const override;
    void preload(const fw::AssetServer& assets, std::vector<fw::Handle<fw::Image>>& preloaded) const override;

    // Shown whole on one carrier: unlike `DialogueText`, newlines do not split it into separate
    // lines.
    std::string_view text;
    // Each spawn copies this timer into `SpawnDelay`, so the element's own copy never advances and
    // every spawn starts the full wait.
    fw::Timer delay;
};

// An item at `start` that snaps onto `goal` once dragged within `radius`.
struct DragToSpot final : SceneElement {
    DragToSpot(std::string_view image, glm::vec2 start, glm::vec2 goal, float radius)
        : image(image), start(start), goal(goal), radius(radius) {}
    void spawn(std::vector<fw::Entity>& spawned, fw::Commands& commands, const fw::AssetServer& assets,
               fw::Assets<fw::Mesh>& meshes, fw::Assets<interactable::cable::CableMat>& materials,
               float z) const override;
    void preload(const fw::AssetServer& assets, std::vector<fw::Handle<fw::Image>>& preloaded) const override;

    std::string_view image;
    glm::vec2 start;
    glm::vec2 goal;
    float radius;
};

// A draggable reference picture of an assembly.
struct Blueprint final : SceneElement {
    Blueprint(glm::vec2 position, std::string_view image) : position(position), image(image) {}
    void spawn(std::vector<fw::Entity>& spawned, fw::Commands& commands, const fw::AssetServer& assets,
               fw::Assets<fw::Mesh>& meshes, fw::Assets<interactable::cable::CableMat>& materials,
               float z) const override;
    void preload(const fw::AssetServer& assets, std::vector<fw::Handle<fw::Image>>& preloaded) const override;

    glm::vec2 position;
    std::string_view image;
};

// A loose part scored against any of several goal points.
struct MultiTargetPart final : SceneElement {
    // The target set is taken by value and moved in, so a temporary passed by the caller is not
    // copied twice.
    MultiTargetPart(std::string_view image, interactable::MultiTarget multi_target)
        : image(image), multi_target(std::move(multi_target)) {}
    void spawn(std::vector<fw::Entity>& spawned, fw::Commands& commands, const fw::AssetServer& assets,
               fw::Assets<fw::Mesh>& meshes, fw::Assets<interactable::cable::CableMat>& materials,
               float z) const override;
    void preload(const fw::AssetServer& assets, std::vector<fw::Handle<fw::Image>>& preloaded) const override;

    std::string_view image;
    interactable::MultiTarget multi_target;
};

// `element` spawned `count` times, the copies spread in depth.
struct Repeat final : SceneElement {
    // The `unique_ptr` member makes a `Repeat` movable but not copyable.
    Repeat(std::unique_ptr<SceneElement> element, std::uint64_t count) : element(std::move(element)), count(count) {}
    void spawn(std::vector<fw::Entity>& spawned, fw::Commands& commands, const fw::AssetServer& assets,
               fw::Assets<fw::Mesh>& meshes, fw::Assets<interactable::cable::CableMat>& materials,
               float z) const override;
    void preload(const fw::AssetServer& assets, std::vector<fw::Handle<fw::Image>>& preloaded) const override;

    // The wrapped element is owned here and destroyed together with the `Repeat`.
    std::unique_ptr<SceneElement> element;
    std::uint64_t count;
};

// A loose part scored against one goal point.
struct TargetPart final : SceneElement {
    TargetPart(std::string_view image, glm::vec2 target, float radius) : image(image), target(target), radius(radius) {}
    void spawn(std::vector<fw::Entity>& spawned, fw::Commands& commands, const fw::AssetServer& assets,
               fw::Assets<fw::Mesh>& meshes, fw::Assets<interactable::cable::CableMat>& materials,
               float z) const override;
    void preload(const fw::AssetServer& assets, std::vector<fw::Handle<fw::Image>>& preloaded) const override;

    std::string_view image;
    glm::vec2 target;
    float radius;
};

// A board at `position` that parts are welded onto.
struct BoardPart final : SceneElement {
    BoardPart(std::string_view image, glm::vec2 position) : image(image), position(position) {}
    void spawn(std::vector<fw::Entity>& spawned, fw::Commands& commands, const fw::AssetServer& assets,
               fw::Assets<fw::Mesh>& meshes, fw::Assets<interactable::cable::CableMat>& materials,
               float z) const override;
    void preload(const fw::AssetServer& assets, std::vector<fw::Handle<fw::Image>>& preloaded) const override;

    std::string_view image;
    glm::vec2 position;
};

// A picture centred at the origin.
struct Background final : SceneElement {
    explicit Background(std::string_view image) : image(image) {}
    void spawn(std::vector<fw::Entity>& spawned, fw::Commands& commands, const fw::AssetServer& assets,
               fw::Assets<fw::Mesh>& meshes, fw::Assets<interactable::cable::CableMat>& materials,
               float z) const override;
    void preload(const fw::AssetServer& assets, std::vector<fw::Handle<fw::Image>>& preloaded) const override;

    std::string_view image;
};

// A hidden piece, revealed by the finish event after `count` have passed, then attachable where `connect_to` names.
struct CasePart final : SceneElement {
    CasePart(std::string_view image, ConnectTo connect_to, std::uint64_t count)
        : image(image), connect_to(std::move(connect_to)), count(count) {}
    void spawn(std::vector<fw::Entity>& spawned, fw::Commands& commands, const fw::AssetServer& assets,
               fw::Assets<fw::Mesh>& meshes, fw::Assets<interactable::cable::CableMat>& materials,
               float z) const override;
    void preload(const fw::AssetServer& assets, std::vector<fw::Handle<fw::Image>>& preloaded) const override;

    std::string_view image;
    // If no receiver in the scene carries this id, `connection` never attaches the piece, and it
    // stays loose.
    ConnectTo connect_to;
    std::uint64_t count;
};

// A board that is also receiver `connection_id`.
struct ConnectionBoard final : SceneElement {
    ConnectionBoard(std::string_view image, glm::vec2 position, std::uint64_t connection_id)
        : image(image), position(position), connection_id(connection_id) {}
    void spawn(std::vector<fw::Entity>& spawned, fw::Commands& commands, const fw::AssetServer& assets,
               fw::Assets<fw::Mesh>& meshes, fw::Assets<interactable::cable::CableMat>& materials,
               float z) const override;
    void preload(const fw::AssetServer& assets, std::vector<fw::Handle<fw::Image>>& preloaded) const override;

    std::string_view image;
    glm::vec2 position;
    // Keep this number unique among receivers in a scene. `connection` only tries the first
    // receiver with a matching number that its query yields, even if that one is out of reach.
    std::uint64_t connection_id;
};

// A task line, revealed by the finish event after `count` have passed.
struct ObjectiveText final : SceneElement {
    ObjectiveText(std::string_view text, std::uint64_t count) : text(text), count(count) {}
    // Spawns like a dialogue line: it snaps to the same box and is weldable. It is also hidden and
    // `Pending` and carries `SpawnOnFinished{count}`. Because the finish test ignores pending
    // entities, the line only counts toward completion once it is revealed.
    void spawn(std::vector<fw::Entity>& spawned, fw::Commands& commands, const fw::AssetServer& assets,
               fw::Assets<fw::Mesh>& meshes, fw::Assets<interactable::cable::CableMat>& materials,
               float z) const override;
    void preload(const fw::AssetServer& assets, std::vector<fw::Handle<fw::Image>>& preloaded) const override;

    std::string_view text;
    // The number of finish events that must pass before the line appears.
    std::uint64_t count;
};

// A finished assembly, hidden until the scene is finished, that attaches where `connect_to` names and then shows
// `connected_image`.
struct CompletedModule final : SceneElement {
    CompletedModule(std::string_view image, glm::vec2 position, ConnectTo connect_to, std::uint64_t count,
                    std::string_view connected_image)
        : image(image),
          position(position),
          connect_to(std::move(connect_to)),
          count(count),
          connected_image(connected_image) {}
    void spawn(std::vector<fw::Entity>& spawned, fw::Commands& commands, const fw::AssetServer& assets,
               fw::Assets<fw::Mesh>& meshes, fw::Assets<interactable::cable::CableMat>& materials,
               float z) const override;
    void preload(const fw::AssetServer& assets, std::vector<fw::Handle<fw::Image>>& preloaded) const override;

    std::string_view image;
    glm::vec2 position;
    // The assembly is only considered for attaching once it is no longer `Pending`, because
    // `connection` skips pending entities.
    ConnectTo connect_to;
    std::uint64_t count;
    std::string_view connected_image;
};

// A loose part with one goal point that is also receiver `connection_id`.
struct ConnectionTargetPart final : SceneElement {
    ConnectionTargetPart(std::string_view image, glm::vec2 target, float radius, std::uint64_t connection_id)
        : image(image), target(target), radius(radius), connection_id(connection_id) {}
    void spawn(std::vector<fw::Entity>& spawned, fw::Commands& commands, const fw::AssetServer& assets,
               fw::Assets<fw::Mesh>& meshes, fw::Assets<interactable::cable::CableMat>& materials,
               float z) const override;
    void preload(const fw::AssetServer& assets, std::vector<fw::Handle<fw::Image>>& preloaded) const override;

    std::string_view image;
    glm::vec2 target;
    float radius;
    // An assembly whose `ConnectTo::id` equals this number attaches to this part. As with boards,
    // if two receivers share a number, only the first one found is tried.
    std::uint64_t connection_id;
};

// A loose part with several goal points that is also receiver `connection_id`.
struct ConnectionMultiTargetPart final : SceneElement {
    ConnectionMultiTargetPart(std::string_view image, interactable::MultiTarget multi_target,
                              std::uint64_t connection_id)
        : image(image), multi_target(std::move(multi_target)), connection_id(connection_id) {}
    void spawn(std::vector<fw::Entity>& spawned, fw::Commands& commands, const fw::AssetServer& assets,
               fw::Assets<fw::Mesh>& meshes, fw::Assets<interactable::cable::CableMat>& materials,
               float z) const override;
    void preload(const fw::AssetServer& assets, std::vector<fw::Handle<fw::Image>>& preloaded) const override;

    std::string_view image;
    interactable::MultiTarget multi_target;
    // This shares one numbering with `ConnectionTargetPart` and `ConnectionBoard`, because
    // `connection` matches only on the number, not on the receiver's kind.
    std::uint64_t connection_id;
};

}  // namespace scene_manager
