// The game on its real window: a dialogue line held when another window takes the focus
// is dropped, as if the player had let go of the button.
#include <SDL.h>
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <optional>
#include <vector>

#include "framework/backends/default_plugins.hpp"
#include "framework/backends/sdl/sdl_context.hpp"
#include "src/engine/input_handler.hpp"
#include "src/interactable/dragable.hpp"
#include "src/interactable/sounds.hpp"
#include "src/main/assemble.hpp"
#include "tests/support/gl_checked_test.hpp"
#include "tests/support/inbox.hpp"
#include "tests/support/player.hpp"
#include "tests/support/working_folder.hpp"
#include "tests/window/focus_thief.hpp"
#include "tests/window/sdl_events.hpp"

namespace fw::window_test {

namespace {

using engine::input_handler::Action;
using interactable::SoundEvent;
using interactable::dragable::Selected;

// The game as its program assembles it, its frames drawn and shown as the windowed runner would.
class GameOnScreen : public test_support::GlCheckedTest {
protected:
    GameOnScreen() {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        app.add_plugins(DefaultPlugins("Focus test", gl::ImageFilter::Nearest));
        game::assemble(app);
    }

    static void push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
    // The cursor over a world point, in window coordinates.
    static void point_at(const glm::vec2 at) {
        push(motion_event(static_cast<int>(640.0f + at.x), static_cast<int>(360.0f - at.y)));
    }

    SDL_Window* window() { return app.world().resource<sdl::SdlContext>()->window(); }
    Selected& selected() { return *app.world().resource<Selected>(); }

    game::test_support::WorkingFolder folder;
    App app;
    game::test_support::Player player{app, [this] { app.render(); }};
    FocusThief thief;
    test_support::Inbox<SoundEvent> sounds;
};

TEST_F(GameOnScreen, ALineHeldWhenTheFocusGoesIsDropped) {
    player.settle();
    player.continue_at(0);
    ASSERT_EQ(player.scene(), 0u);
    ASSERT_FALSE(player.menu().has_value());

    // Where a line can be held: the player's own grip, then let go of again.
    const std::vector<Entity> lines = player.loose_items();
    ASSERT_FALSE(lines.empty());
    const Entity line = lines.front();
    const std::optional<glm::vec2> grip = player.grab(line);
    ASSERT_TRUE(grip.has_value());
    player.release(Action::PickUp);
    ASSERT_FALSE(selected().holding);

    // Shown by its first drawn frame already, but mapped by X only later.
    SDL_ShowWindow(window());
    ASSERT_TRUE(thief.give_to(window()));
    ASSERT_TRUE(frames_until_focus(window(), true, [this] { player.frame(); })) << "the window never got the focus";

    // Held with the left button through SDL and carried a little.
    const glm::vec2 start = player.world_position(line);
    point_at(start + *grip);
    player.frame();
    push(button_event(SDL_BUTTON_LEFT, true));
    player.frames(2);
    point_at(start + *grip + glm::vec2(40.0f, -30.0f));
    player.frames(2);
    ASSERT_TRUE(selected().holding);
    ASSERT_EQ(selected().entity, std::optional(line));
    const glm::vec2 carried = player.world_position(line);
    ASSERT_LT(glm::distance(carried, start + glm::vec2(40.0f, -30.0f)), 1.0f);
    sounds.take(app);

    // A sound event lasts two frames: each frame's are kept.
    std::vector<SoundEvent> played;
    const auto frame = [&] {
        player.frame();
        const std::vector<SoundEvent> more = sounds.take(app);
        played.insert(played.end(), more.begin(), more.end());
    };
    thief.take();
    ASSERT_TRUE(frames_until_focus(window(), false, frame)) << "the window never lost the focus";
    frame();
    EXPECT_FALSE(selected().holding);
    EXPECT_EQ(played, std::vector{SoundEvent::DropSound});

    // The bare cursor moves on; the line stays where it was let go of.
    point_at(start + *grip + glm::vec2(-100.0f, 80.0f));
    player.frames(3);
    EXPECT_LT(glm::distance(player.world_position(line), carried), 1e-3f);
    EXPECT_FALSE(selected().holding);
}

}  // namespace

}  // namespace fw::window_test
