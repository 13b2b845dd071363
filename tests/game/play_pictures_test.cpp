// The committed pictures of play against the story's puzzle scenes: each picture decodes,
// every part fits its board at each of its goals without touching a neighbour, boards and
// blueprints stay inside the window where the scenes put them, plugged-in modules on their board.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "framework/assets/asset_server.hpp"
#include "framework/assets/palette.hpp"
#include "framework/assets/png_loader.hpp"
#include "src/interactable/components.hpp"
#include "src/main/script.hpp"
#include "src/scene_manager/elements.hpp"

namespace {

// A picture's width and height in texels, as floats for the box arithmetic.
struct Size {
    float width = 0;
    float height = 0;
};

struct Point {
    float x = 0;
    float y = 0;
};

// A picture from the assets folder, decoded by the game's own loader, as colours.
fw::Image picture(const std::string& path) {
    // Opened in binary under the assets root. A missing file or a decode error throws with the
    // path, which fails the calling test.
    std::ifstream file(fw::default_assets_root() / path, std::ios::binary);
    if (!file) throw std::runtime_error(path + " is missing");
    fw::Bytes bytes{std::istreambuf_iterator<char>(file), {}};
    auto result = fw::load_png(std::move(bytes));
    if (const auto* error = std::get_if<fw::LoadError>(&result)) throw std::runtime_error(path + ": " + error->reason);
    fw::Image image = std::get<fw::Image>(std::move(result));
    // Converted to RGBA, so callers can step through the pixels four bytes at a time with alpha at
    // offset 3.
    image.pixels = fw::rgba_pixels(image);
    return image;
}

// Each call reads and decodes the file again; nothing is cached.
Size size_of(const std::string& path) {
    const fw::Image image = picture(path);
    return {static_cast<float>(image.width), static_cast<float>(image.height)};
}

// The box of a picture of `size` centred at `centre`, as the game tests hits against it.
struct Box {
    Point centre;
    Size size;

    float left() const { return centre.x - size.width / 2; }
    float right() const { return centre.x + size.width / 2; }
    float bottom() const { return centre.y - size.height / 2; }
    float top() const { return centre.y + size.height / 2; }
    // Edges count as inside, so a box equal to this one is contained.
    bool contains(const Box& other) const {
        return left() <= other.left() && other.right() <= right() && bottom() <= other.bottom() && other.top() <= top();
    }
    // The comparisons are strict, so boxes that only share an edge do not overlap. Two 20-wide
    // boxes centred at x 0 and 20 meet at x 10 and pass.
    bool overlaps(const Box& other) const {
        return left() < other.right() && other.left() < right() && bottom() < other.top() && other.bottom() < top();
    }
};

// The window centred on the origin, spanning -640 to 640 across and -360 to 360 up.
const Box window{{0, 0}, {1280, 720}};

// One kind of part of a puzzle and its goals on the board (relative to the board's centre).
struct Parts {
    std::string image;
    std::vector<Point> goals;
    std::optional<std::uint64_t> connection{};  // the receiver number, if modules attach to it
};

// A finished module and the receiver number it attaches to.
struct Module {
    std::string connected_image;
    // Receiver number, matched against Parts::connection.
    std::uint64_t connect_to = 0;
};

// A puzzle scene as the script lays it out.
struct Puzzle {
    // Index of the scene in the story, used in the traces.
    std::size_t scene = 0;
    std::string board;
    // Board and blueprint positions are in window coordinates, unlike the part goals.
    Point board_at;
    std::string blueprint;
    Point blueprint_at;
    std::vector<Parts> parts;
    std::vector<Module> modules;
};

Point point(const glm::vec2 v) { return {v.x, v.y}; }

std::vector<Point> points(const interactable::MultiTarget& multi) {
    std::vector<Point> all;
    for (const glm::vec2 p : multi.points) all.push_back(point(p));
    return all;
}

// Adds what `element` (or the element it repeats) puts on a puzzle.
void collect(const scene_manager::SceneElement& element, Puzzle& puzzle) {
    using namespace scene_manager;
    // Each element is tried against the kinds in this order, and only the first match counts. A
    // repeat is unwrapped to its inner element, and elements of any other kind add nothing.
    if (const auto* repeat = dynamic_cast<const Repeat*>(&element)) {
        collect(*repeat->element, puzzle);
    } else if (const auto* board = dynamic_cast<const BoardPart*>(&element)) {
        puzzle.board = board->image;
        // A later board element in the same scene overwrites an earlier one.
        puzzle.board_at = point(board->position);
    } else if (const auto* connection_board = dynamic_cast<const ConnectionBoard*>(&element)) {
        puzzle.board = connection_board->image;
        puzzle.board_at = point(connection_board->position);
    } else if (const auto* blueprint = dynamic_cast<const Blueprint*>(&element)) {
        puzzle.blueprint = blueprint->image;
        puzzle.blueprint_at = point(blueprint->position);
    } else if (const auto* part = dynamic_cast<const TargetPart*>(&element)) {
        // A single target becomes a one-goal part with no connection.
        puzzle.parts.push_back({std::string(part->image), {point(part->target)}});
    } else if (const auto* multi = dynamic_cast<const MultiTargetPart*>(&element)) {
        puzzle.parts.push_back({std::string(multi->image), points(multi->multi_target)});
    } else if (const auto* slot = dynamic_cast<const ConnectionTargetPart*>(&element)) {
        // Parts with a connection id are the slots that completed modules attach to.
        puzzle.parts.push_back({std::string(slot->image), {point(slot->target)}, slot->connection_id});
    } else if (const auto* slots = dynamic_cast<const ConnectionMultiTargetPart*>(&element)) {
        puzzle.parts.push_back({std::string(slots->image), points(slots->multi_target), slots->connection_id});
    } else if (const auto* module = dynamic_cast<const CompletedModule*>(&element)) {
        puzzle.modules.push_back({std::string(module->connected_image), module->connect_to.id});
    }
}

// The puzzle scenes of the story: every scene with a board.
const std::vector<Puzzle>& puzzles() {
    // Built on the first call and kept for the rest of the process, so story() is read once.
    static const std::vector<Puzzle> all = [] {
        std::vector<Puzzle> found;
        const std::vector<scene_manager::Scene> story = game::story();
        for (std::size_t index = 0; index < story.size(); ++index) {
            Puzzle puzzle;
            puzzle.scene = index;
            // Elements are collected in scene order, so the last board or blueprint wins.
            for (const auto& element : story[index].elements) collect(*element, puzzle);
            // Scenes without a board are skipped. puzzle.scene keeps the story index, so the
            // traces name the real scene.
            if (!puzzle.board.empty()) found.push_back(std::move(puzzle));
        }
        return found;
    }();
    return all;
}

// Every part of a puzzle at every one of its goals, relative to the board's centre.
std::vector<std::pair<std::string, Box>> placed_parts(const Puzzle& puzzle) {
    std::vector<std::pair<std::string, Box>> placed;
    for (const Parts& parts : puzzle.parts) {
        const Size size = size_of(parts.image);
        // One box per goal, so a part with two goals appears twice. The overlap test then also
        // checks it against itself at its other goal.
        for (const Point goal : parts.goals) placed.push_back({parts.image, Box{goal, size}});
    }
    return placed;
}

TEST(PlayPictures, EveryPictureDecodesWithSomethingDrawnOnTheItemGrid) {
    const std::vector<std::string> paths{
        "sprites/dialouge_box.png",
        "sprites/blank.png",
        "sprites/ram_board.png",
        "sprites/gpu_board.png",
        "sprites/motherboard.png",
        "sprites/thingo.png",
        "sprites/rom.png",
        "sprites/other_thingo.png",
        "sprites/dram.png",
        "sprites/buffer_chip.png",
        "sprites/gpu_chip.png",
        "sprites/dvi.png",
        "sprites/vrm2.png",
        "sprites/vrm.png",
        "sprites/power_connector.png",
        "sprites/gpu_thingo.png",
        "sprites/hdmi.png",
        "sprites/soundchip.png",
        "sprites/usb.png",
        "sprites/ethernet.png",
        "sprites/pcie.png",
        "sprites/ram_connector.png",
        "sprites/pins.png",
        "sprites/bp_ram.png",
        "sprites/bp_gpu.png",
        "sprites/bp_motherboard.png",
        "sprites/gpu_complete.png",
        "sprites/gpu_connected.png",
        "sprites/ram_complete.png",
        "sprites/ram_connected.png",
        "sprites/gpu_case.png",
        "sprites/table.png",
        "sprites/lights.png",
        "sprites/lights end.png",
        "sprites/bg_menu.png",
        "sprites/bg_night.png",
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const fw::Image image = picture(path);
        // Every art pixel is at least 2 x 2 texels, so every size is even.
        EXPECT_EQ(image.width % 2, 0u);
        EXPECT_EQ(image.height % 2, 0u);
        bool drawn = false;
        // Alpha is every fourth byte from offset 3. Any non-zero alpha means the picture is not
        // fully transparent.
        for (std::size_t i = 3; i < image.pixels.size(); i += 4) drawn = drawn || image.pixels[i] > 0;
        EXPECT_TRUE(drawn);
    }
}

TEST(PlayPictures, TheDialogueSlipIsTheSizeTheLinesAreLaidOutFor) {
    const Size slip = size_of("sprites/blank.png");
    EXPECT_EQ(slip.width, 520);
    EXPECT_EQ(slip.height, 104);
}

TEST(PlayPictures, TheStoryHasItsThreePuzzles) {
    // Asserted, so the per-puzzle checks are skipped when the count is wrong.
    ASSERT_EQ(puzzles().size(), 3u);
    for (const Puzzle& puzzle : puzzles()) {
        SCOPED_TRACE("scene " + std::to_string(puzzle.scene));
        EXPECT_FALSE(puzzle.blueprint.empty());
        EXPECT_FALSE(puzzle.parts.empty());
    }
}

TEST(PlayPictures, EveryPartFitsItsBoardAtEachGoalWithItsHalfSizeToSpare) {
    for (const Puzzle& puzzle : puzzles()) {
        SCOPED_TRACE("scene " + std::to_string(puzzle.scene));
        // Goals are relative to the board's centre, so the board box sits at the origin.
        // Containing the whole part box keeps the goal half the part's size from each edge: a
        // 40-wide part on a 200-wide board needs its goal between x -80 and 80.
        const Box board{{0, 0}, size_of(puzzle.board)};
        for (const auto& [image, part] : placed_parts(puzzle)) {
            SCOPED_TRACE(image + " at " + std::to_string(part.centre.x) + ", " + std::to_string(part.centre.y));
            EXPECT_TRUE(board.contains(part));
        }
    }
}

TEST(PlayPictures, PartsOnNeighbouringGoalsStayApart) {
    for (const Puzzle& puzzle : puzzles()) {
        SCOPED_TRACE("scene " + std::to_string(puzzle.scene));
        const auto placed = placed_parts(puzzle);
        // Every pair once, j after i, including the same part at two of its goals.
        for (std::size_t i = 0; i < placed.size(); ++i) {
            for (std::size_t j = i + 1; j < placed.size(); ++j) {
                EXPECT_FALSE(placed[i].second.overlaps(placed[j].second))
                    << placed[i].first << " at " << placed[i].second.centre.x << ", " << placed[i].second.centre.y
                    << " and " << placed[j].first << " at " << placed[j].second.centre.x << ", "
                    << placed[j].second.centre.y;
            }
        }
    }
}

TEST(PlayPictures, BoardsAndBlueprintsLieInsideTheWindowWhereTheScenesPutThem) {
    for (const Puzzle& puzzle : puzzles()) {
        SCOPED_TRACE("scene " + std::to_string(puzzle.scene));
        // These boxes use the scenes' own positions. A picture larger than the window, or placed
        // too near its edge, fails.
        EXPECT_TRUE(window.contains(Box{puzzle.board_at, size_of(puzzle.board)}));
        EXPECT_TRUE(window.contains(Box{puzzle.blueprint_at, size_of(puzzle.blueprint)}));
    }
}

TEST(PlayPictures, BackgroundsCoverTheWholeWindowWithoutHoles) {
    // The puzzle table at the centre, the main menu's night scene 100 above it.
    const std::vector<std::pair<std::string, Point>> backgrounds{{"sprites/table.png", {0, 0}},
                                                                 {"sprites/bg_night.png", {0, 100}}};
    for (const auto& [path, at] : backgrounds) {
        SCOPED_TRACE(path);
        const fw::Image image = picture(path);
        EXPECT_TRUE((Box{at, {static_cast<float>(image.width), static_cast<float>(image.height)}}.contains(window)));
        std::size_t holes = 0;
        // A hole is any texel with alpha below 255, so even a partly see-through texel counts.
        for (std::size_t i = 3; i < image.pixels.size(); i += 4) holes += image.pixels[i] < 255 ? 1 : 0;
        EXPECT_EQ(holes, 0u);
    }
}

TEST(PlayPictures, PluggedInModulesStayOnTheirBoard) {
    std::size_t plugged = 0;
    for (const Puzzle& puzzle : puzzles()) {
        SCOPED_TRACE("scene " + std::to_string(puzzle.scene));
        const Box board{{0, 0}, size_of(puzzle.board)};
        for (const Module& module : puzzle.modules) {
            for (const Parts& slot : puzzle.parts) {
                // A part without a connection is nullopt and never equals a receiver number, so
                // only the matching slots are checked.
                if (slot.connection != module.connect_to) continue;
                for (const Point goal : slot.goals) {
                    SCOPED_TRACE(module.connected_image + " in " + slot.image);
                    // The module's connected picture, centred on each goal of its slot, must lie
                    // on the board.
                    EXPECT_TRUE(board.contains(Box{goal, size_of(module.connected_image)}));
                    ++plugged;
                }
            }
        }
    }
    // The graphics card in its slot and the memory module in either of its two.
    EXPECT_EQ(plugged, 3u);
}

}  // namespace
