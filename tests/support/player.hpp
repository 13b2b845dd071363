#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/app/app.hpp"
#include "framework/ecs/entity.hpp"
#include "src/engine/input_handler.hpp"
#include "src/menu/menu_manager.hpp"

namespace game::test_support {

// The menu lines' heights in the world: the main and pause menus' four lines, then the
// controls menu's nine.
inline constexpr float continue_line = 75.0f;
inline constexpr float new_game_line = 25.0f;
inline constexpr float main_menu_line = 25.0f;
inline constexpr float controls_line = -25.0f;
inline constexpr float quit_line = -75.0f;
// Line k of the controls menu: 0 to 6 the actions, 7 "Exit without Saving", 8 "Save and Exit".
constexpr float control_line(const std::size_t k) { return (4.0f - static_cast<float>(k)) * 30.0f; }

// A player at the mouse and keyboard of a headless game. The cursor moves as the window's
// motion events would move it; buttons and keys arrive as input events; what is where is
// read from the world, as the player reads it off the screen; actions are pressed through
// whatever the game's input map binds them to.
class Player {
public:
    // A player whose every frame ends with `draw`, as the windowed runner draws and presents it.
    explicit Player(fw::App& app, std::function<void()> draw = {}) : app_(app), draw_(std::move(draw)) {}

    // One frame of a 60 Hz display.
    void frame();
    void frames(int count);
    // Waits for every requested file and gives the hit boxes a frame to take the pictures' sizes.
    void settle();

    // Moves the cursor to the world point, a hand's steady stroke of a few frames.
    void move_to(glm::vec2 to);
    // Where the cursor is, in the world.
    glm::vec2 cursor() const { return cursor_; }
    // Puts the cursor over the world point at once, as a jump of the mouse between two frames would.
    void jump_to(glm::vec2 to);
    // Presses or releases the input bound to the action; the next frame sees it.
    void press(engine::input_handler::Action action);
    void release(engine::input_handler::Action action);
    // Presses the action's input for one frame, then releases it for one.
    void tap(engine::input_handler::Action action);
    // Presses and releases an input, a frame each, whatever it is bound to.
    void tap_input(const engine::input_handler::Binding& input);
    // Clicks `MenuClick` over the menu line at world height `y`, then lets the menus change over.
    void choose_line(float y);

    // Places every loose item, presses `NextLevel` where the scene waits, and lets it move on;
    // false, with `failure` set, if it does not.
    bool play_scene();

    // What came of placing one item.
    enum class Placement {
        Placed,      // it stays on its goal, or was the last and the scene moved on
        OutOfReach,  // something else lies over all of it, or it has nowhere to go
        Astray,      // it was carried to every goal and stays on none
    };
    // Grabs the item, carries it to its goals in turn until it stays on one, welding a part
    // there with `Weld`, and lets go.
    Placement place(fw::Entity item);
    // From play or the main menu into the scene through Continue, with the progress file set to it.
    void continue_at(std::uint8_t scene);
    // Grabs a loose item within reach and holds it, the end of a string of lights where there
    // is one, as dragging it costs the most; false if none is within reach.
    bool hold_an_item();

    // Drags every loose item of the scene onto its goal, welding each part, until none is
    // left; items revealed on the way are placed too. False, with `failure` set, when an
    // item cannot be grabbed or will not stay where it was put.
    bool place_all();
    // Grabs the item with `PickUp` wherever it shows; the point of the item held, relative
    // to its centre, or none when something else lies over all of it.
    std::optional<glm::vec2> grab(fw::Entity item);
    // Moves the held item so that its centre reaches `to`.
    void carry(glm::vec2 grip, glm::vec2 to);

    // The loose items of the scene: weldable, shown, not yet welded, in storage order.
    std::vector<fw::Entity> loose_items();
    // Where an item can go, in the order the player tries them: its snap point, its slots,
    // or its goal on the board (for a multi-goal part, the free goals).
    std::vector<glm::vec2> goals_of(fw::Entity item);

    // What the game shows, read from the world.
    std::uint64_t scene();
    std::optional<menu::MenuKind> menu();
    std::optional<fw::Entity> selected();
    std::vector<std::string> score();
    glm::vec2 world_position(fw::Entity entity);

    // The frames the player has run.
    std::uint64_t frames_run() const { return frames_run_; }

    // Why the last `place_all` failed.
    std::string failure;

private:
    void send(const engine::input_handler::Binding& binding, bool pressed);

    fw::App& app_;
    std::function<void()> draw_;
    glm::vec2 cursor_{0.0f, 0.0f};
    std::uint64_t frames_run_ = 0;
};

}  // namespace game::test_support
