/*
 * Drives the headless game as a scripted player. Each action becomes a window cursor position or a
 * keyboard or mouse input event, followed by whole frames of the app. Each decision comes from
 * components and resources read out of the world. Placing builds up in steps: loose_items picks
 * the candidates, goals_of lists where each may go, grab searches for a spot where the item can be
 * picked up, place carries and welds it, and place_all and play_scene loop until the scene changes
 * or a menu opens.
 */
#include "tests/support/player.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <glm/geometric.hpp>
#include <glm/vec3.hpp>
#include <stdexcept>
#include <variant>

#include "framework/assets/asset_server.hpp"
#include "framework/core/transform.hpp"
#include "framework/ecs/query.hpp"
#include "framework/input/keyboard.hpp"
#include "framework/input/mouse.hpp"
#include "framework/render/text.hpp"
#include "framework/window/window.hpp"
#include "src/interactable/cable.hpp"
#include "src/interactable/components.hpp"
#include "src/interactable/dragable.hpp"
#include "src/scene_manager/components.hpp"
#include "src/scene_manager/scene_manager.hpp"

namespace game::test_support {

namespace {

using engine::input_handler::Action;
using engine::input_handler::Binding;
using engine::input_handler::index_of;
using engine::input_handler::InputMap;
using interactable::Board;
using interactable::Connect;
using interactable::MultiTarget;
using interactable::Target;
using interactable::Weldable;
using interactable::dragable::Dragable;
using interactable::dragable::Selected;
using scene_manager::Connection;
using scene_manager::ConnectTo;
using scene_manager::Pending;

// The farthest the cursor travels in one frame: a quick but steady hand.
constexpr float stroke = 24.0f;
// Closer than this, a welded like part has taken a goal.
constexpr float taken = 0.5f;
// Enough tries for the longest scene, which has 45 lines, with room for retries.
constexpr int most_placements = 200;

// A resource the game must have registered. Throwing turns a wrongly assembled app into a test
// error instead of a null dereference.
template <class R>
R& resource_of(fw::App& app) {
    R* found = app.world().resource<R>();
    if (!found) throw std::runtime_error("the game lacks a resource the player reads");
    return *found;
}

}  // namespace

void Player::frame() {
    // Fixed steps of 1/60 s keep runs repeatable whatever the wall time. The optional draw
    // callback then renders the frame.
    app_.update(fw::seconds(1.0 / 60.0));
    if (draw_) draw_();
    ++frames_run_;
}

void Player::frames(const int count) {
    for (int i = 0; i < count; ++i) frame();
}

void Player::settle() {
    // Blocks until the asset server has no pending loads, then runs two frames so that sizes taken
    // from the loaded pictures reach the hit boxes.
    resource_of<fw::AssetServer>(app_).wait_idle();
    frames(2);
}

void Player::jump_to(const glm::vec2 to) {
    // The world origin maps to window pixel (640, 360), and world y points up while pixel y points
    // down, so world (100, 50) becomes pixel (740, 310). Each jump costs one frame.
    cursor_ = to;
    // The window's cursor in physical pixels from its top-left corner, as the backend keeps it.
    fw::Query<fw::Window, fw::With<fw::PrimaryWindow>>(app_.world()).single().cursor_position =
        glm::dvec2(640.0 + static_cast<double>(to.x), 360.0 - static_cast<double>(to.y));
    frame();
}

void Player::move_to(const glm::vec2 to) {
    const glm::vec2 from = cursor_;
    // Splits the path into strokes of at most 24 units. From (0,0) to (100,0), 100/24 ≈ 4.2 gives
    // 5 steps: 20, 40, 60, 80, then exactly 100. A zero distance still takes one step, and so one
    // frame.
    const int steps = std::max(1, static_cast<int>(std::ceil(glm::distance(from, to) / stroke)));
    for (int i = 1; i < steps; ++i) jump_to(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    jump_to(to);
}

void Player::send(const Binding& binding, const bool pressed) {
    const fw::ButtonState state = pressed ? fw::ButtonState::Pressed : fw::ButtonState::Released;
    // Keyboard and mouse bindings become input events that the next frame reads; any other
    // alternative of the variant throws.
    if (const auto* key = std::get_if<engine::input_handler::KeyboardBinding>(&binding)) {
        resource_of<fw::Events<fw::KeyboardInput>>(app_).send({key->key_code, state});
    } else if (const auto* mouse = std::get_if<engine::input_handler::MouseBinding>(&binding)) {
        resource_of<fw::Events<fw::MouseButtonInput>>(app_).send({mouse->button, state});
    } else {
        throw std::runtime_error("the player has no gamepad");
    }
}

void Player::press(const Action action) {
    // The action is resolved through the game's current input map, so the input sent is whatever
    // the game binds to the action at that moment.
    send(resource_of<InputMap>(app_).bindings[index_of(action)], true);
    frame();
}

void Player::release(const Action action) {
    send(resource_of<InputMap>(app_).bindings[index_of(action)], false);
    frame();
}

// Press and release each run their own frame, so the game sees the input held for exactly one
// frame.
void Player::tap(const Action action) {
    press(action);
    release(action);
}

void Player::tap_input(const Binding& input) {
    send(input, true);
    frame();
    send(input, false);
    frame();
}

void Player::choose_line(const float y) {
    // Clicks at world x = 0 on the line's height.
    move_to({0.0f, y});
    tap(Action::MenuClick);
    // The old menu goes and the new one is built over the next frames.
    frames(2);
}

std::vector<fw::Entity> Player::loose_items() {
    std::vector<fw::Entity> items;
    for (auto [entity, weldable] :
         fw::Query<fw::Entity, const Weldable, fw::With<Dragable>, fw::Without<Pending>>(app_.world())) {
        if (!weldable.welded) items.push_back(entity);
    }
    return items;
}

glm::vec2 Player::world_position(const fw::Entity entity) {
    const auto* global = app_.world().get<fw::GlobalTransform>(entity);
    if (!global) throw std::runtime_error("an item without a place in the world");
    return glm::vec2(global->translation());
}

std::vector<glm::vec2> Player::goals_of(const fw::Entity item) {
    fw::World& world = app_.world();
    // The checks run in a fixed order: a Connect point wins, then ConnectTo slots, then goals on
    // the board. An item with none of these yields an empty list, which place reports as
    // OutOfReach.
    if (const auto* connect = world.get<Connect>(item)) return {connect->point};
    if (const auto* connect_to = world.get<ConnectTo>(item)) {
        std::vector<glm::vec2> slots;
        // Every non-pending Connection with the same id is a slot, given as its world position;
        // place tries the slots in this order.
        for (auto [entity, connection] : fw::Query<fw::Entity, const Connection, fw::Without<Pending>>(world)) {
            if (connection.id == connect_to->id) slots.push_back(world_position(entity));
        }
        return slots;
    }
    // A part's goals lie on the board, measured from its centre.
    const fw::Query<const fw::Transform, fw::With<Board>> boards(world);
    // With no board there are no part goals; otherwise single() expects exactly one board.
    if (boards.is_empty()) return {};
    const glm::vec2 board(boards.single().translation);
    if (const auto* target = world.get<Target>(item)) return {board + target->point};
    const auto* goals = world.get<MultiTarget>(item);
    if (!goals) return {};
    std::vector<glm::vec2> free;
    for (const glm::vec2 point : goals->points) {
        bool occupied = false;
        // A goal counts as taken when a welded item with the same goal list has a Transform
        // translation within 0.5 of it. The comparison uses the board-relative point, before the
        // board's offset is added.
        for (auto [other, weldable, transform] :
             fw::Query<const MultiTarget, const Weldable, const fw::Transform>(world)) {
            occupied = occupied || (weldable.welded && other.points == goals->points &&
                                    glm::distance(glm::vec2(transform.translation), point) < taken);
        }
        if (!occupied) free.push_back(board + point);
    }
    return free;
}

std::optional<glm::vec2> Player::grab(const fw::Entity item) {
    const glm::vec2 centre = world_position(item);
    const auto* box = app_.world().get<Dragable>(item);
    if (!box) return std::nullopt;
    // The middle first, then towards the corners, where an item lying over it may leave it bare.
    constexpr std::array<glm::vec2, 9> spots = {glm::vec2{0, 0}, {-0.6f, 0.6f}, {0.6f, 0.6f},
                                                {-0.6f, -0.6f},  {0.6f, -0.6f}, {0.0f, 0.6f},
                                                {0.0f, -0.6f},   {-0.6f, 0.0f}, {0.6f, 0.0f}};
    for (const glm::vec2 spot : spots) {
        const glm::vec2 grip = spot * box->half_size;
        const glm::vec2 at = centre + grip;
        // The cursor cannot leave the window; a part of an item beyond its edge is out of reach.
        if (std::abs(at.x) >= 640.0f || std::abs(at.y) >= 360.0f) continue;
        move_to(at);
        // Hovering must make this item the selected one. If another item lies over this spot it
        // wins the hover, and the next spot is tried.
        if (selected() != item) continue;
        press(Action::PickUp);
        // A grip is returned only when the pick-up leaves this item both selected and held;
        // otherwise the button is released before the next spot.
        if (selected() == item && resource_of<Selected>(app_).holding) return grip;
        release(Action::PickUp);
    }
    return std::nullopt;
}

void Player::carry(const glm::vec2 grip, const glm::vec2 to) { move_to(to + grip); }

Player::Placement Player::place(const fw::Entity item) {
    fw::World& world = app_.world();
    // The scene is noted first because placing the last item can switch scenes within this call.
    const std::uint64_t playing = scene();
    const std::vector<glm::vec2> goals = goals_of(item);
    if (goals.empty()) return Placement::OutOfReach;
    const std::optional<glm::vec2> grip = grab(item);
    if (!grip) return Placement::OutOfReach;
    // Parts get a Weld tap at each goal. For other items only the carry happens, and stays() then
    // tells whether the game welded them there.
    const bool part = world.has<Target>(item) || world.has<MultiTarget>(item);
    const auto stays = [&] {
        const auto* weldable = world.get<Weldable>(item);
        return weldable && weldable->welded;
    };
    // Goals are tried in order and the loop stops at the first where the item ends up welded; if
    // none holds, the item has been carried to every goal.
    for (const glm::vec2 goal : goals) {
        carry(*grip, goal);
        if (part) tap(Action::Weld);
        if (stays()) break;
    }
    // The button is let go in every case, so no outcome leaves an item held.
    release(Action::PickUp);
    // The last item placed may have finished the scene, which moved on at once.
    if (scene() != playing || menu()) return Placement::Placed;
    if (!stays()) return Placement::Astray;
    // Whatever the placement revealed shows from the next frames.
    frames(2);
    return Placement::Placed;
}

// Each pass places one item and returns true as soon as the scene changes, a menu opens or no
// loose item remains. The 200-pass cap ends a scene whose items never run out instead of looping
// forever.
bool Player::place_all() {
    const std::uint64_t playing = scene();
    const std::string where = " in scene " + std::to_string(playing);
    for (int placement = 0; placement < most_placements; ++placement) {
        if (scene() != playing || menu()) return true;
        const std::vector<fw::Entity> items = loose_items();
        if (items.empty()) return true;
        // The first item within reach; one lying under others waits until they are placed.
        Placement outcome = Placement::OutOfReach;
        // Items are tried in storage order until one is not OutOfReach. Only when every item is
        // OutOfReach does the scene fail on that account.
        for (auto item = items.begin(); item != items.end() && outcome == Placement::OutOfReach; ++item) {
            outcome = place(*item);
        }
        if (outcome == Placement::OutOfReach) {
            failure = "no loose item can be grabbed and placed" + where;
            return false;
        }
        if (outcome == Placement::Astray) {
            failure = "an item does not stay on its goal" + where;
            return false;
        }
    }
    failure = "the loose items never run out" + where;
    return false;
}

bool Player::play_scene() {
    const std::uint64_t playing = scene();
    // Settling first makes sure the assets are loaded and the hit boxes sized before any grab.
    settle();
    if (!place_all()) return false;
    const auto moved_on = [&] { return scene() != playing || menu(); };
    // A scene that moves on by itself does so in the frame after its last item is placed.
    frame();
    // NextLevel is tapped only when the scene has not moved on by itself. Up to ten more frames
    // are then allowed for the change.
    if (!moved_on()) tap(Action::NextLevel);
    for (int i = 0; i < 10 && !moved_on(); ++i) frame();
    if (!moved_on()) failure = "scene " + std::to_string(playing) + " does not move on";
    return moved_on();
}

void Player::continue_at(const std::uint8_t scene) {
    // From play, the Menu action opens the pause menu, two frames build it, and its main-menu line
    // leads to the main menu, where Continue is chosen.
    if (!menu()) {
        tap(Action::Menu);
        frames(2);
        choose_line(main_menu_line);
    }
    // One byte holding the scene number, written to the current working directory before Continue
    // is chosen, so the game finds it when it continues.
    std::ofstream("progress.sav", std::ios::binary).put(static_cast<char>(scene));
    choose_line(continue_line);
    settle();
}

bool Player::hold_an_item() {
    std::vector<fw::Entity> items = loose_items();
    // The stable partition moves cable ends to the front and keeps storage order within each
    // group. any_of stops at the first successful grab, which leaves that item held.
    std::ranges::stable_partition(
        items, [&](const fw::Entity item) { return app_.world().has<interactable::cable::PhysicsCableEnd>(item); });
    return std::ranges::any_of(items, [&](const fw::Entity item) { return grab(item).has_value(); });
}

std::uint64_t Player::scene() { return resource_of<scene_manager::SceneManager>(app_).current; }

std::optional<menu::MenuKind> Player::menu() { return resource_of<menu::MenuManager>(app_).current; }

std::optional<fw::Entity> Player::selected() { return resource_of<Selected>(app_).entity; }

std::vector<std::string> Player::score() {
    std::vector<std::string> lines;
    // Each ScoreUI text adds its sections in order, one line per section.
    for (const fw::Text& text : fw::Query<const fw::Text, fw::With<scene_manager::ScoreUI>>(app_.world())) {
        for (const fw::TextSection& section : text.sections) lines.push_back(section.value);
    }
    return lines;
}

}  // namespace game::test_support
