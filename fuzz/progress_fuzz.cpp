// Any bytes as "progress.sav", read by the main menu's Continue in the whole game: it starts
// the scene the first byte names, scene 0 for an empty file or a byte beyond the story, and
// leaves the file as it was.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "framework/app/app.hpp"
#include "framework/assets/asset_server.hpp"
#include "framework/assets/image.hpp"
#include "framework/ecs/query.hpp"
#include "framework/input/keyboard.hpp"
#include "framework/input/mouse.hpp"
#include "framework/window/window.hpp"
#include "fuzz/working_directory.hpp"
#include "src/menu/menu_manager.hpp"
#include "src/scene_manager/scene_manager.hpp"
#include "tests/support/headless_game.hpp"

namespace {

constexpr std::size_t scene_count = 28;

// Component: the index of the scene that spawned the entity.
struct SceneMark {
    std::size_t scene = 0;
};

// A scene element that spawns one marked entity, so that the scene loaded shows at a glance.
class MarkScene : public scene_manager::SceneElement {
public:
    explicit MarkScene(const std::size_t scene) : scene_(scene) {}
    void spawn(std::vector<fw::Entity>& spawned, fw::Commands& commands, const fw::AssetServer&, fw::Assets<fw::Mesh>&,
               fw::Assets<interactable::cable::CableMat>&, float) const override {
        spawned.push_back(commands.spawn(SceneMark{scene_}).id());
    }
    void preload(const fw::AssetServer&, std::vector<fw::Handle<fw::Image>>&) const override {}

private:
    std::size_t scene_;
};

// The game, its story swapped for 28 marking scenes, standing on the main menu.
class Game {
public:
    Game() {
        game::test_support::assemble_headless(app_);
        scene_manager::SceneManager marked;
        for (std::size_t i = 0; i < scene_count; ++i) {
            marked.scenes.emplace_back().elements.push_back(std::make_unique<MarkScene>(i));
        }
        app_.insert_resource(std::move(marked));
        // The menus' pictures stay loaded between openings, so that an input costs frames
        // rather than decoding the same pictures again.
        const fw::AssetServer& assets = *app_.world().resource<fw::AssetServer>();
        for (const char* picture : {"sprites/bg_night.png", "sprites/bg_menu.png"}) {
            kept_.push_back(assets.load<fw::Image>(picture));
        }
        frames(3);
    }

    // Continue, as a player clicks it: over the first line of the main menu.
    void click_continue() { click_at(75.0f); }

    // Back to the main menu from play: Escape, then the pause menu's second line.
    void back_to_main_menu() {
        key(fw::ButtonState::Pressed);
        key(fw::ButtonState::Released);
        frames(2);
        click_at(25.0f);
    }

    std::optional<menu::MenuKind> menu() { return app_.world().resource<menu::MenuManager>()->current; }
    std::uint64_t current() { return app_.world().resource<scene_manager::SceneManager>()->current; }
    std::vector<std::size_t> marks() {
        std::vector<std::size_t> found;
        for (const SceneMark& mark : fw::Query<const SceneMark>(app_.world())) found.push_back(mark.scene);
        return found;
    }

private:
    void frames(const int count) {
        for (int i = 0; i < count; ++i) app_.update(fw::seconds(0.016));
    }
    void key(const fw::ButtonState state) {
        app_.world().resource<fw::Events<fw::KeyboardInput>>()->send({fw::KeyCode::Escape, state});
        frames(1);
    }
    // A left click over world height `y`, and the frames in which the menus change over.
    void click_at(const float y) {
        fw::Query<fw::Window, fw::With<fw::PrimaryWindow>>(app_.world()).single().cursor_position =
            glm::dvec2(640.0, 360.0 - y);
        auto& buttons = *app_.world().resource<fw::Events<fw::MouseButtonInput>>();
        buttons.send({{fw::MouseButtonKind::Left, 0}, fw::ButtonState::Pressed});
        buttons.send({{fw::MouseButtonKind::Left, 0}, fw::ButtonState::Released});
        frames(3);
    }

    fw::App app_;
    std::vector<fw::Handle<fw::Image>> kept_;
};

std::vector<std::uint8_t> read_progress() {
    std::ifstream in("progress.sav", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::enter_temporary_folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, const std::size_t size) {
    static Game game;
    const std::span<const std::uint8_t> file(data, size);
    fuzz::write_file("progress.sav", file);

    if (game.menu() != menu::MenuKind::Main || !game.marks().empty()) fuzz::broken("not on the main menu");
    game.click_continue();

    const std::size_t wanted = !file.empty() && file[0] < scene_count ? file[0] : 0;
    if (game.menu() != std::nullopt) fuzz::broken("a menu is still open");
    if (game.current() != wanted) fuzz::broken("the wrong scene is current");
    if (game.marks() != std::vector{wanted}) fuzz::broken("the wrong scene was spawned");
    const std::vector<std::uint8_t> after = read_progress();
    if (!std::ranges::equal(after, file)) fuzz::broken("Continue changed the progress file");

    game.back_to_main_menu();
    return 0;
}
