// A long run of seeded random input across the scenes and menus: after every scene change
// and every return to the main menu the world holds as many entities, and the stores as many
// assets, as the first time the game stood there.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "framework/app/app.hpp"
#include "framework/assets/assets.hpp"
#include "framework/assets/audio_source.hpp"
#include "framework/assets/font.hpp"
#include "framework/assets/image.hpp"
#include "framework/audio/playback_settings.hpp"
#include "framework/ecs/query.hpp"
#include "framework/render/mesh.hpp"
#include "src/engine/input_handler.hpp"
#include "src/interactable/cable.hpp"
#include "src/scene_manager/scene_manager.hpp"
#include "tests/support/working_folder.hpp"
#include "tests/support/headless_game.hpp"
#include "tests/support/player.hpp"

namespace game::test_support {

namespace {

using engine::input_handler::Action;
using engine::input_handler::KeyboardBinding;
using engine::input_handler::MouseBinding;
using menu::MenuKind;

// CI runs this many frames; TINSEL_SOAK_FRAMES asks for more.
constexpr std::uint64_t ci_frames = 6000;
// More one-shot sounds than this at once would be sounds that never end.
constexpr std::size_t most_sounds = 64;

std::uint64_t frames_wanted() {
    const char* asked = std::getenv("TINSEL_SOAK_FRAMES");
    return asked ? std::strtoull(asked, nullptr, 10) : ci_frames;
}

// Where the game stands, as far as what it should hold: the menu, and the scene alive with
// its preloaded pictures.
using Place = std::tuple<std::optional<MenuKind>, std::optional<std::uint64_t>, std::size_t>;

// What the game holds: entities (sound effects playing out aside) and loaded assets.
struct Holdings {
    std::size_t entities = 0;
    std::size_t assets = 0;
    friend bool operator==(const Holdings&, const Holdings&) = default;
};

class Soak : public ::testing::Test {
protected:
    Soak() { start(); }

    // Starts the game afresh in the same folder, as the player does after Save and Quit.
    void start() {
        if (player_) frames_before_ += player_->frames_run();
        player_.reset();
        app_ = std::make_unique<fw::App>();
        assemble_headless(*app_);
        player_ = std::make_unique<Player>(*app_);
        player_->frame();
        player_->settle();
        last_seen_ = {};
    }

    std::uint64_t frames_run() const { return frames_before_ + player_->frames_run(); }
    Player& player() { return *player_; }
    fw::App& app() { return *app_; }

    template <class T>
    std::size_t loaded() {
        return app().world().resource<fw::Assets<T>>()->size();
    }

    Holdings holdings() {
        Holdings counted;
        std::size_t sounds = 0;
        for (const fw::Entity entity : app().world().entities()) {
            const auto* playback = app().world().get<fw::PlaybackSettings>(entity);
            if (playback && playback->mode == fw::PlaybackMode::Despawn) {
                ++sounds;
            } else {
                ++counted.entities;
            }
        }
        EXPECT_LE(sounds, most_sounds) << "sound effects pile up";
        counted.assets = loaded<fw::Image>() + loaded<fw::Font>() + loaded<fw::AudioSource>() + loaded<fw::Mesh>() +
                         loaded<interactable::cable::CableMat>();
        return counted;
    }

    scene_manager::SceneManager& scenes() { return *app().world().resource<scene_manager::SceneManager>(); }

    // After a scene change or a return to the main menu, once every requested file is in:
    // what the game holds against what it held the first time it stood at the same place.
    void check_holdings() {
        const std::optional<MenuKind> menu = player().menu();
        const bool alive = !scenes().spawned.empty();
        const std::optional<fw::Entity> first = alive ? std::optional(scenes().spawned.front()) : std::nullopt;
        const auto seen = std::make_tuple(menu, first);
        if (seen == last_seen_) return;
        last_seen_ = seen;
        if (menu != MenuKind::Main && (menu || !alive)) return;

        // The screen left goes a frame after the change, its pictures a frame later.
        app().world().resource<fw::AssetServer>()->wait_idle();
        player().frames(3);
        if (player().menu() != menu) return;
        const Place place{menu, alive ? std::optional(player().scene()) : std::nullopt, scenes().preloaded.size()};
        const Holdings now = holdings();
        const auto [baseline, first_time] = baselines_.try_emplace(place, now);
        ++checks;
        EXPECT_TRUE(first_time || baseline->second == now)
            << "at frame " << frames_run()
            << (menu ? " on the main menu" : " in scene " + std::to_string(player().scene())) << ": " << now.entities
            << " entities and " << now.assets << " assets, first " << baseline->second.entities << " and "
            << baseline->second.assets;
    }

    glm::vec2 anywhere() { return {x_(random_), y_(random_)}; }

    // Mostly somewhere that is not a Save and Quit line, so that the run seldom ends the game.
    glm::vec2 click_spot() {
        for (;;) {
            const glm::vec2 at = anywhere();
            const bool quit_line = (player().menu() == MenuKind::Main || player().menu() == MenuKind::Pause) &&
                                   at.y > -100.0f && at.y <= -50.0f;
            if (!quit_line || chance(0.02)) return at;
        }
    }

    // Presses left where an item lies (or anywhere), drags, sometimes welds on the way, lets go.
    void random_drag() {
        const std::vector<fw::Entity> items = player().loose_items();
        const bool on_item = !items.empty() && !player().menu() && chance(0.7);
        const glm::vec2 from =
            on_item ? player().world_position(
                          items[std::uniform_int_distribution<std::size_t>(0, items.size() - 1)(random_)])
                    : click_spot();
        player().move_to(from);
        player().press(Action::PickUp);
        player().move_to(click_spot());
        if (chance(0.5)) player().tap(Action::Weld);
        player().release(Action::PickUp);
    }

    // Back to the main menu and into a scene through Continue, from whatever the file holds.
    void jump() {
        if (!player().menu()) {
            player().tap(Action::Menu);
            player().frames(2);
        }
        if (player().menu() == MenuKind::Pause) player().choose_line(main_menu_line);
        check_holdings();
        if (player().menu() != MenuKind::Main) return;
        // Mostly a scene of the story; now and then a byte that names none.
        const int byte = chance(0.9) ? std::uniform_int_distribution<int>(0, 27)(random_)
                                     : std::uniform_int_distribution<int>(28, 255)(random_);
        std::ofstream("progress.sav", std::ios::binary) << static_cast<char>(byte);
        player().choose_line(continue_line);
    }

    void random_step() {
        const int pick = std::uniform_int_distribution<int>(0, 99)(random_);
        if (pick < 20) {
            player().move_to(click_spot());
        } else if (pick < 30) {
            player().jump_to(click_spot());
        } else if (pick < 50) {
            random_drag();
        } else if (pick < 60) {
            player().move_to(click_spot());
            player().tap(Action::MenuClick);
        } else if (pick < 64) {
            player().tap_input(MouseBinding{{fw::MouseButtonKind::Right, 0}});
        } else if (pick < 76) {
            static constexpr fw::KeyCode keys[] = {fw::KeyCode::Space,  fw::KeyCode::Z,   fw::KeyCode::W,
                                                   fw::KeyCode::Escape, fw::KeyCode::X,   fw::KeyCode::Return,
                                                   fw::KeyCode::A,      fw::KeyCode::Key1};
            player().tap_input(KeyboardBinding{keys[std::uniform_int_distribution<std::size_t>(0, 7)(random_)]});
        } else if (pick < 82) {
            jump();
        } else if (pick < 92 && !player().menu()) {
            // Now and then the player plays the scene properly and the story moves on; after
            // random drags and welds it may not come to its end, which is no fault.
            player().play_scene();
        } else {
            player().frames(std::uniform_int_distribution<int>(1, 30)(random_));
        }
    }

    bool chance(const double p) { return std::bernoulli_distribution(p)(random_); }

    std::size_t places() const { return baselines_.size(); }

    int checks = 0;
    int restarts = 0;

private:
    WorkingFolder folder_;
    std::unique_ptr<fw::App> app_;
    std::unique_ptr<Player> player_;
    std::uint64_t frames_before_ = 0;
    std::mt19937 random_{20261218};
    std::uniform_real_distribution<float> x_{-630.0f, 630.0f};
    std::uniform_real_distribution<float> y_{-350.0f, 350.0f};
    std::map<Place, Holdings> baselines_;
    std::tuple<std::optional<MenuKind>, std::optional<fw::Entity>> last_seen_;
};

TEST_F(Soak, RandomInputAcrossScenesAndMenusLeavesNothingBehind) {
    const std::uint64_t frames = frames_wanted();
    check_holdings();
    player().choose_line(new_game_line);
    while (frames_run() < frames && !HasFailure()) {
        random_step();
        if (app().exit_requested()) {
            ++restarts;
            start();
        }
        check_holdings();
    }
    std::cout << frames_run() << " frames, " << checks << " checks of what the game holds at " << places()
              << " places, " << restarts << " new starts after Save and Quit\n";
    EXPECT_GT(checks, 10);
}

}  // namespace

}  // namespace game::test_support
