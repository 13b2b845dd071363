// Draws the whole game as a player meets it, on the real window and renderer: the main
// and controls menus, then every scene of the story as it starts and as it stands finished
// (parts welded at their goals, lines in the box, the door open, strings on their nails,
// modules attached), with the pause menu over the first puzzle. One PNG per picture.
//
// Usage: xvfb-run -a build/dev/bin/render_scenes [folder]   (default: renders)
#include <SDL.h>
#include <png.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "framework/app/app.hpp"
#include "framework/assets/asset_server.hpp"
#include "framework/backends/default_plugins.hpp"
#include "framework/backends/gl/gl_resources.hpp"
#include "framework/core/transform.hpp"
#include "src/interactable/cable.hpp"
#include "src/interactable/components.hpp"
#include "src/main/assemble.hpp"
#include "src/menu/menu_manager.hpp"
#include "src/scene_manager/components.hpp"
#include "src/scene_manager/scene_manager.hpp"

namespace {

namespace fs = std::filesystem;
using interactable::Board;
using interactable::Connect;
using interactable::MultiTarget;
using interactable::Target;
using interactable::Weldable;
using scene_manager::Connection;
using scene_manager::ConnectTo;
using scene_manager::Pending;
using scene_manager::SceneManager;

constexpr auto frame_time = std::chrono::milliseconds(16);
// Long enough for every picture to arrive and every string of lights to hang still.
constexpr int settling_frames = 120;
// A scene takes a few rounds to finish: its parts, then what their completion reveals.
constexpr int finishing_rounds = 20;

void write_png(const fs::path& path, const fw::gl::FrameCapture::Frame& frame) {
    std::printf("%s\n", path.c_str());
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = frame.width;
    image.height = frame.height;
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, path.c_str(), 0, frame.rgba.data(), 0, nullptr)) {
        throw std::runtime_error("cannot write " + path.string() + ": " + image.message);
    }
}

// A key going down or up, as the window reports it.
void press(const SDL_Keycode key, const bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    if (SDL_PushEvent(&event) != 1) throw std::runtime_error(std::string("cannot press a key: ") + SDL_GetError());
}

// The game on a real window, stepped frame by frame.
class Player {
public:
    explicit Player(fs::path out) : out_(std::move(out)) {
        app_.add_plugins(fw::DefaultPlugins("Tinsel & Solder", fw::gl::ImageFilter::Nearest));
        game::assemble(app_);
    }

    // Runs `count` frames with their drawing, letting pictures arrive between them.
    void settle(const int count) {
        for (int i = 0; i < count; ++i) {
            app_.world().resource<fw::AssetServer>()->wait_idle();
            step();
        }
    }

    // Runs one frame, reads back what it drew and writes it to `name`.png.
    void shoot(const std::string& name) { write_png(out_ / (name + ".png"), captured_step()); }

    void open_menu(const std::optional<menu::MenuKind> kind) {
        app_.world().resource<menu::MenuManager>()->current = kind;
    }

    SceneManager& scenes() { return *app_.world().resource<SceneManager>(); }
    std::optional<menu::MenuKind> menu() { return app_.world().resource<menu::MenuManager>()->current; }

    // Puts scene `index` on, as the main menu's commands do.
    void load(const std::uint64_t index) {
        fw::Commands commands(app_.world());
        scene_manager::load_scene(scenes(), index, commands, *app_.world().resource<fw::AssetServer>(),
                                  *app_.world().resource<fw::Assets<fw::Mesh>>(),
                                  *app_.world().resource<fw::Assets<interactable::cable::CableMat>>());
        app_.world().apply_commands();
    }

    // Plays the current scene to its end the way a careful player would: every item dragged
    // exactly onto its place, the parts welded all at once; then shoots it (also when it
    // never finished, which it reports with false). A scene that moves on by itself is shot
    // in the frame in which it stands finished, one that waits for the next-scene key a few
    // frames later, when swapped pictures have arrived too.
    bool finish(const std::string& name, const bool moves_on) {
        for (int round = 0; round < finishing_rounds; ++round) {
            const bool parts_placed = place_everything();
            if (parts_placed) press(SDLK_w, true);
            const fw::gl::FrameCapture::Frame frame = captured_step();
            if (parts_placed) press(SDLK_w, false);
            if (!finished()) {
                settle(1);
                continue;
            }
            if (moves_on) {
                write_png(out_ / (name + ".png"), frame);
            } else {
                settle(3);
                shoot(name);
            }
            return true;
        }
        shoot(name);
        return false;
    }

    // Goes on to the next scene: by itself, or on the next-scene key where the scene waits.
    void advance(const bool by_itself) {
        if (!by_itself) press(SDLK_SPACE, true);
        settle(1);
        if (!by_itself) press(SDLK_SPACE, false);
        settle(1);
    }

private:
    void step() {
        app_.update(frame_time);
        app_.render();
    }

    // Runs one frame and gives what it drew.
    fw::gl::FrameCapture::Frame captured_step() {
        app_.world().resource<fw::gl::FrameCapture>()->requested = true;
        step();
        auto& captured = app_.world().resource<fw::gl::FrameCapture>()->frame;
        if (!captured) throw std::runtime_error("the frame was not read back");
        fw::gl::FrameCapture::Frame frame = std::move(*captured);
        captured.reset();
        return frame;
    }

    template <class T>
    T* get(const fw::Entity entity) {
        return app_.world().get<T>(entity);
    }

    // Every active item of the scene that counts and is not in place yet.
    std::vector<fw::Entity> loose_items() {
        std::vector<fw::Entity> loose;
        for (const fw::Entity entity : scenes().spawned) {
            const Weldable* weldable = get<Weldable>(entity);
            if (weldable && !weldable->welded && !app_.world().has<Pending>(entity)) loose.push_back(entity);
        }
        return loose;
    }

    bool finished() {
        for (const fw::Entity entity : scenes().spawned) {
            if (get<Weldable>(entity) && (app_.world().has<Pending>(entity) || !get<Weldable>(entity)->welded)) {
                return false;
            }
        }
        return true;
    }

    // Moves every loose item onto its place; gives whether any of them are parts for welding.
    bool place_everything() {
        std::optional<glm::vec2> board;
        std::vector<fw::Entity> receivers;
        for (const fw::Entity entity : scenes().spawned) {
            if (app_.world().has<Board>(entity)) board = glm::vec2(get<fw::Transform>(entity)->translation);
            if (app_.world().has<Connection>(entity) && !app_.world().has<Pending>(entity)) receivers.push_back(entity);
        }
        bool parts = false;
        std::vector<glm::vec2> taken;
        for (const fw::Entity entity : loose_items()) {
            glm::vec3& at = get<fw::Transform>(entity)->translation;
            if (const Connect* connect = get<Connect>(entity)) {
                at.x = connect->point.x;
                at.y = connect->point.y;
                hang_from(entity, connect->point);
            } else if (const ConnectTo* connect_to = get<ConnectTo>(entity)) {
                place_on_receiver(entity, *connect_to, receivers);
            } else if (board) {
                const glm::vec2 goal = *board + goal_of(entity, taken);
                at.x = goal.x;
                at.y = goal.y;
                parts = true;
            }
        }
        return parts;
    }

    // A string of lights takes its end's new place in the same frame: a player's drag
    // brings it there over many frames, this one jump in one.
    void hang_from(const fw::Entity end_entity, const glm::vec2 point) {
        const interactable::cable::PhysicsCableEnd* end = get<interactable::cable::PhysicsCableEnd>(end_entity);
        if (!end) return;
        interactable::cable::PhysicsCable& cable = *get<interactable::cable::PhysicsCable>(end->cable_entity);
        (end->is_a ? cable.anchor_a : cable.anchor_b) = point;
    }

    // A part's goal: its one point, or the first of its points that no other part has taken.
    glm::vec2 goal_of(const fw::Entity entity, std::vector<glm::vec2>& taken) {
        if (const Target* target = get<Target>(entity)) return target->point;
        const MultiTarget& multi = *get<MultiTarget>(entity);
        for (const glm::vec2 point : multi.points) {
            if (std::find(taken.begin(), taken.end(), point) != taken.end()) continue;
            taken.push_back(point);
            return point;
        }
        return multi.points.front();
    }

    // An assembly goes to the receivers with its number; where two share it (the memory
    // slots), halfway between them, and the game attaches it to the one it takes first.
    void place_on_receiver(const fw::Entity entity, const ConnectTo& connect_to,
                           const std::vector<fw::Entity>& receivers) {
        glm::vec2 sum{0.0f};
        int count = 0;
        for (const fw::Entity receiver : receivers) {
            if (get<Connection>(receiver)->id != connect_to.id) continue;
            sum += glm::vec2(get<fw::GlobalTransform>(receiver)->translation());
            ++count;
        }
        if (count == 0) return;
        glm::vec3& at = get<fw::Transform>(entity)->translation;
        at.x = sum.x / static_cast<float>(count);
        at.y = sum.y / static_cast<float>(count);
    }

    fs::path out_;
    fw::App app_;
};

// The game writes its progress into the working directory: give it a scratch one.
class ScratchDirectory {
public:
    ScratchDirectory() {
        std::string pattern = (fs::temp_directory_path() / "tinsel-render-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary directory");
        dir_ = pattern;
        fs::current_path(dir_);
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

private:
    fs::path dir_;
};

std::string scene_name(const std::uint64_t index, const std::string& state) {
    return std::string(index < 10 ? "scene_0" : "scene_") + std::to_string(index) + "_" + state;
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path out = fs::absolute(argc > 1 ? argv[1] : "renders");
    fs::create_directories(out);
    const ScratchDirectory scratch;
    Player player(out);

    player.settle(settling_frames);
    player.shoot("menu_main");
    player.open_menu(menu::MenuKind::Control);
    player.settle(2);
    player.shoot("menu_controls");
    player.open_menu(std::nullopt);

    player.load(0);
    for (std::uint64_t index = 0; index < player.scenes().scenes.size(); ++index) {
        if (player.scenes().current != index) {
            std::fprintf(stderr, "the story went to scene %llu instead of %llu\n",
                         static_cast<unsigned long long>(player.scenes().current),
                         static_cast<unsigned long long>(index));
            return 1;
        }
        player.settle(settling_frames);
        player.shoot(scene_name(index, "start"));
        if (index == 4) {
            player.open_menu(menu::MenuKind::Pause);
            player.settle(2);
            player.shoot("menu_pause");
            player.open_menu(std::nullopt);
            player.settle(2);
        }
        const bool moves_on = player.scenes().scenes[index].auto_advance;
        if (!player.finish(scene_name(index, "finished"), moves_on)) {
            std::fprintf(stderr, "scene %llu could not be finished\n", static_cast<unsigned long long>(index));
            return 1;
        }
        player.advance(moves_on);
    }
    // After its last scene the story returns to the main menu.
    if (player.menu() != menu::MenuKind::Main) {
        std::fprintf(stderr, "the story did not end in the main menu\n");
        return 1;
    }
    return 0;
}
