/*
 * Checks that each menu is shown as one text entity and one picture entity carrying the menu's
 * marker, with the expected lines, font, size, placement and picture. It also checks that
 * switching menus removes the old pair and builds a new one in the same frame. Every test drives a
 * MenuGame: frame() runs the schedules, key() presses or releases a key, and writing current() is
 * how a test opens a menu or, by resetting it, returns to play. The first frame runs start-up and
 * opens the main menu, so tests begin with one frame. The last test runs the three despawn systems
 * alone in a bare App.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "framework/core/transform.hpp"
#include "framework/core/visibility.hpp"
#include "framework/render/sprite.hpp"
#include "src/main/next_level.hpp"
#include "src/menu/despawn_menus.hpp"
#include "src/save.hpp"
#include "tests/game/menu_app.hpp"

namespace menu::test {

namespace {

using fw::ButtonState;
using fw::KeyCode;

// What one menu screen must hold.
struct Screen {
    // The expected text of each section, in order, each with its trailing newline.
    std::vector<std::string> lines;
    // Applies to every section alike.
    float font_size;
    // Translation of the text entity, z included; picture_at below is the same for the sprite.
    glm::vec3 text_at;
    // Asset path the sprite's image must have been loaded from.
    std::string picture;
    glm::vec3 picture_at;
};

// Marker picks the menu. The text is told apart from the picture only by TextSelect, which the
// text carries and the picture lacks.
template <class Marker>
void expect_screen(MenuGame& game, const Screen& screen) {
    const auto [text, text_transform, visibility] =
        fw::Query<const fw::Text, const fw::Transform, const fw::Visibility, fw::With<Marker>, fw::With<TextSelect>>(
            game.app.world())
            .single();
    // Asserted rather than expected: a failure returns here, so the loop below never indexes past
    // the end of sections.
    ASSERT_EQ(text.sections.size(), screen.lines.size());
    for (std::size_t i = 0; i < screen.lines.size(); ++i) {
        const fw::TextSection& section = text.sections[i];
        EXPECT_EQ(section.value, screen.lines[i]);
        EXPECT_EQ(section.font_size, screen.font_size);
        EXPECT_EQ(section.color, fw::black);
        // Every section must use the same font file, found through the asset path of its handle.
        EXPECT_EQ(game.app.world().resource<fw::AssetServer>()->path(section.font.id()), "GeistMono-Regular.otf");
    }
    EXPECT_EQ(text.alignment, fw::TextAlignment::Left);
    EXPECT_FALSE(text.bounds);
    EXPECT_EQ(text_transform.translation, screen.text_at);
    // The identity rotation: w = 1 and no axis part.
    EXPECT_EQ(text_transform.rotation, glm::quat(1, 0, 0, 0));
    EXPECT_EQ(text_transform.scale, glm::vec3(1));
    // The text may be Visible or Inherited; only the picture below must be exactly Visible.
    EXPECT_NE(visibility, fw::Visibility::Hidden);

    const auto [sprite, sprite_transform, sprite_visibility] =
        fw::Query<const fw::Sprite, const fw::Transform, const fw::Visibility, fw::With<Marker>,
                  fw::Without<TextSelect>>(game.app.world())
            .single();
    EXPECT_EQ(game.app.world().resource<fw::AssetServer>()->path(sprite.image.id()), screen.picture);
    EXPECT_EQ(sprite.color, fw::white);
    EXPECT_FALSE(sprite.flip_x || sprite.flip_y || sprite.custom_size);
    EXPECT_EQ(sprite_transform.translation, screen.picture_at);
    EXPECT_EQ(sprite_visibility, fw::Visibility::Visible);
    // Any third entity with the marker, such as a leftover from an earlier build, fails here.
    EXPECT_EQ(game.count<Marker>(), 2u) << "a text and a picture, nothing else";
}

class MenuScreens : public ::testing::Test {
protected:
    // Declared before game, so it is built first and destroyed last, around the whole lifetime of
    // the MenuGame.
    WorkingDirectory dir;
    MenuGame game;

    // The three counts of menu entities: main, pause, controls.
    std::vector<std::size_t> counts() {
        // The order matches the vectors the tests compare against. An open menu has 2 entities and
        // a closed one has 0.
        return {game.count<MainMenu>(), game.count<PauseMenu>(), game.count<ControlMenu>()};
    }
    // Only one frame sees the key pressed. The release is sent without a frame, so the caller's
    // next frame takes it in and the key is ready for a fresh press.
    void press_menu_key() {
        game.key(KeyCode::Escape, ButtonState::Pressed);
        game.frame();
        game.key(KeyCode::Escape, ButtonState::Released);
    }
};

TEST_F(MenuScreens, TheGameOpensOnTheMainMenuFromTheFirstFrame) {
    EXPECT_EQ(game.current(), std::nullopt) << "before the start-up schedule";
    // The first frame runs start-up and opens the main menu within that frame.
    game.frame();
    EXPECT_EQ(game.current(), MenuKind::Main);
    expect_screen<MainMenu>(game, {{"Continue\n", "New Game\n", "Controls\n", "Save and Quit\n"},
                                   50,
                                   {-100, 0, 100},
                                   "sprites/bg_night.png",
                                   {0, 100, 100}});
    EXPECT_EQ(counts(), (std::vector<std::size_t>{2, 0, 0}));
    // Three more frames with the menu open must not build it a second time.
    game.frames(3);
    EXPECT_EQ(counts(), (std::vector<std::size_t>{2, 0, 0})) << "built once";
}

TEST_F(MenuScreens, TheMenuKeyOpensThePauseMenuInItsFrameOnlyDuringPlay) {
    game.frame();
    // In every menu the key changes nothing.
    press_menu_key();
    EXPECT_EQ(game.current(), MenuKind::Main);
    EXPECT_EQ(counts(), (std::vector<std::size_t>{2, 0, 0}));
    // Switching to the controls menu; the frames let the old screen go and the new one be built.
    game.current() = MenuKind::Control;
    game.frames(2);
    press_menu_key();
    EXPECT_EQ(game.current(), MenuKind::Control);
    EXPECT_EQ(counts(), (std::vector<std::size_t>{0, 0, 2}));

    // Held over from a menu, the key is not just pressed: play goes on.
    game.key(KeyCode::Escape, ButtonState::Pressed);
    game.frame();
    game.current().reset();
    // Two frames of play with the key still down must not open the pause menu.
    game.frames(2);
    EXPECT_EQ(game.current(), std::nullopt);
    EXPECT_EQ(counts(), (std::vector<std::size_t>{0, 0, 0}));
    // Released with a frame, so the next press is a fresh one.
    game.key(KeyCode::Escape, ButtonState::Released);
    game.frame();

    // During play a fresh press opens the pause menu within that same frame.
    press_menu_key();
    EXPECT_EQ(game.current(), MenuKind::Pause);
    expect_screen<PauseMenu>(game, {{"Resume\n", "Main Menu\n", "Controls\n", "Save and Quit\n"},
                                    50,
                                    {0, 0, 100},
                                    "sprites/bg_menu.png",
                                    {0, 0, 100}});
    press_menu_key();
    EXPECT_EQ(game.current(), MenuKind::Pause) << "the key does not close the pause menu";
    EXPECT_EQ(counts(), (std::vector<std::size_t>{0, 2, 0}));
}

TEST_F(MenuScreens, EveryReturnToAMenuBuildsAFreshScreen) {
    // The first frame opens the main menu, resetting current plus a frame returns to play, and the
    // key then opens the pause menu.
    game.frame();
    game.current().reset();
    game.frame();
    press_menu_key();
    const std::vector<std::string> bare = {"MenuClick\n",    "PickUp\n",  "Weld\n", "NextLevel\n",
                                           "Unweld\n",       "WeldAll\n", "Menu\n", "Exit without Saving\n",
                                           "Save and Exit\n"};
    // Kept to show later that the pause text entity is replaced, not reused.
    const fw::Entity first_pause =
        fw::Query<fw::Entity, fw::With<PauseMenu>, fw::With<TextSelect>>(game.app.world()).single();

    game.current() = MenuKind::Control;
    game.frame();
    EXPECT_EQ(counts(), (std::vector<std::size_t>{0, 0, 2})) << "one frame removes one and builds the other";
    EXPECT_EQ(game.lines<ControlMenu>(), bare) << "freshly built, the lines are the bare names";
    // The controls screen uses size 30 for its nine lines, where the other menus use 50 for four.
    expect_screen<ControlMenu>(game, {bare, 30, {0, 0, 100}, "sprites/bg_menu.png", {0, 0, 100}});

    game.current() = MenuKind::Pause;
    game.frame();
    EXPECT_EQ(counts(), (std::vector<std::size_t>{0, 2, 0}));
    EXPECT_FALSE(game.app.world().contains(first_pause)) << "a new pause screen, not the old one";
}

TEST_F(MenuScreens, TheStorysEndOpensAFreshMainMenu) {
    // A second game with its own world, given the finish event and the level-advancing system so
    // that its story can end.
    MenuGame story;
    story.app.add_event<scene_manager::FinishEvent>();
    story.app.add_systems(fw::PreUpdate, game::next_level);
    // Saved progress naming scene 27, written before the game's first frame.
    WorkingDirectory::write("progress.sav", {27});
    story.frame();
    const fw::Entity first_main =
        fw::Query<fw::Entity, fw::With<MainMenu>, fw::With<TextSelect>>(story.app.world()).single();
    // Choosing from the main menu leaves it: the saved scene 27 becomes the marked one and the
    // main menu entities are gone.
    story.choose(75);
    ASSERT_EQ(story.marked_scenes(), std::vector<std::size_t>{27});
    EXPECT_EQ(story.count<MainMenu>(), 0u);

    // A finish event and Space in the same frame end the story. That frame must reopen the main
    // menu, clear the marked scenes and build new menu entities instead of bringing back the first
    // ones.
    story.app.world().resource<fw::Events<scene_manager::FinishEvent>>()->send({});
    story.key(KeyCode::Space, ButtonState::Pressed);
    story.frame();
    EXPECT_EQ(story.current(), MenuKind::Main);
    EXPECT_TRUE(story.marked_scenes().empty());
    EXPECT_EQ(story.count<MainMenu>(), 2u);
    EXPECT_FALSE(story.app.world().contains(first_main));
}

TEST_F(MenuScreens, TheSavedBindingsAreLoadedAtStartUp) {
    engine::input_handler::InputMap saved;
    // Binding 4 changed to X and written with save_binds before the game that reads it exists.
    saved.bindings[4] = engine::input_handler::KeyboardBinding{KeyCode::X};
    save::save_binds(saved);
    // A new game whose start-up frame must load the saved bindings back.
    MenuGame fresh;
    fresh.frame();
    EXPECT_EQ(fresh.map().bindings, saved.bindings);
}

// The despawners alone, one entity of each marker and an unmarked one in the world.
TEST(MenuDespawners, RemoveEveryMenuButTheCurrentOneAndNothingElse) {
    struct Case {
        std::optional<MenuKind> current;
        std::vector<bool> kept;  // main, pause, controls, unmarked
    };
    // Each open menu keeps only its own entity. With no menu every marked entity goes, and the
    // unmarked one stays in every case.
    const Case cases[] = {
        {std::nullopt, {false, false, false, true}},
        {MenuKind::Main, {true, false, false, true}},
        {MenuKind::Pause, {false, true, false, true}},
        {MenuKind::Control, {false, false, true, true}},
    };
    for (const Case& c : cases) {
        fw::App app;
        app.insert_resource(MenuManager{c.current});
        app.add_systems(fw::Update, despawn_main_menu, despawn_pause_menu, despawn_control_menu);
        // The main menu entity also carries TextSelect and the last entity carries only
        // TextSelect, so removal must go by the menu markers, not by TextSelect.
        const std::vector<fw::Entity> entities = {
            app.world().spawn(MainMenu{}, TextSelect{}),
            app.world().spawn(PauseMenu{}),
            app.world().spawn(ControlMenu{}),
            app.world().spawn(TextSelect{}),
        };
        // One update runs all three despawners; no elapsed time is needed.
        app.update(fw::Duration::zero());
        std::vector<bool> kept;
        for (const fw::Entity entity : entities) kept.push_back(app.world().contains(entity));
        // The failure message names the case by its enum value, or -1 when no menu is open.
        EXPECT_EQ(kept, c.kept) << (c.current ? static_cast<int>(*c.current) : -1);
    }
}

}  // namespace

}  // namespace menu::test
