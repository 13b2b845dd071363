// The committed pictures of play against the puzzle scenes' numbers: each picture decodes,
// every part fits its board at each of its goals without touching a neighbour, and boards,
// blueprints and plugged-in modules stay inside the window where the scenes put them.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "framework/assets/asset_server.hpp"
#include "framework/assets/png_loader.hpp"

namespace {

struct Size {
    float width = 0;
    float height = 0;
};

struct Point {
    float x = 0;
    float y = 0;
};

// A picture from the assets folder, decoded by the game's own loader.
fw::Image picture(const std::string& path) {
    std::ifstream file(fw::default_assets_root() / path, std::ios::binary);
    if (!file) throw std::runtime_error(path + " is missing");
    fw::Bytes bytes{std::istreambuf_iterator<char>(file), {}};
    auto result = fw::load_png(std::move(bytes));
    if (const auto* error = std::get_if<fw::LoadError>(&result)) throw std::runtime_error(path + ": " + error->reason);
    return std::get<fw::Image>(std::move(result));
}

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
    bool contains(const Box& other) const {
        return left() <= other.left() && other.right() <= right() && bottom() <= other.bottom() && other.top() <= top();
    }
    bool overlaps(const Box& other) const {
        return left() < other.right() && other.left() < right() && bottom() < other.top() && other.bottom() < top();
    }
};

const Box window{{0, 0}, {1280, 720}};

// One kind of part of a puzzle and the goals on its board (relative to the board's centre).
struct Parts {
    std::string image;
    std::vector<Point> goals;
};

// A puzzle scene as its script lays it out.
struct Puzzle {
    std::string name;
    std::string board;
    Point board_at;
    std::string blueprint;
    Point blueprint_at;
    std::vector<Parts> parts;
};

// The three puzzle scenes: the memory module, the graphics card, the motherboard.
const std::vector<Puzzle>& puzzles() {
    static const std::vector<Puzzle> all{
        {"memory module",
         "sprites/ram_board.png",
         {200, 0},
         "sprites/bp_ram.png",
         {250, 250},
         {
             {"sprites/thingo.png", {{-27, -127}, {265, -123}, {229, -124}, {198, -125}, {2, -124}, {-56, -129}}},
             {"sprites/rom.png", {{100, 121}}},
             {"sprites/other_thingo.png",
              {{-114, -128}, {-193, -125}, {-270, -124}, {-350, -122}, {406, -119}, {320, -121}}},
             {"sprites/dram.png",
              {{-38, -43},
               {-35, 85},
               {-254, -37},
               {-251, 92},
               {-353, -39},
               {-351, 90},
               {244, -38},
               {248, 92},
               {352, -39},
               {357, 93},
               {-149, 86},
               {-146, -45}}},
             {"sprites/buffer_chip.png", {{102, 3}}},
         }},
        {"graphics card",
         "sprites/gpu_board.png",
         {200, 0},
         "sprites/bp_gpu.png",
         {250, 250},
         {
             {"sprites/gpu_chip.png", {{68, 14}}},
             {"sprites/dvi.png", {{-298, -134}}},
             {"sprites/vrm2.png",
              {{-186, 120},
               {-83, 84},
               {-187, 23},
               {-91, 0},
               {-181, -55},
               {-87, -78},
               {-174, -123},
               {-90, -147},
               {316, 187},
               {276, 186},
               {233, 185}}},
             {"sprites/vrm.png", {{-131, -144}, {-130, -77}, {-135, 1}, {-130, 84}, {235, 128}}},
             {"sprites/power_connector.png", {{314, 129}, {316, 44}}},
             {"sprites/gpu_thingo.png", {{-8, 155}, {79, 150}, {163, 146}, {209, 36}, {205, -52}, {203, -138}}},
             {"sprites/hdmi.png", {{-296, 100}, {-304, -23}}},
         }},
        {"motherboard",
         "sprites/motherboard.png",
         {200, 0},
         "sprites/bp_motherboard.png",
         {460, 180},
         {
             {"sprites/vrm2.png", {{286, 190}, {188, -170}, {-142, -95}, {-185, -93}, {-230, -92}}},
             {"sprites/vrm.png", {{-90, -96}, {-37, -95}, {19, -95}, {184, -123}, {292, 136}}},
             {"sprites/hdmi.png", {{-402, -193}}},
             {"sprites/soundchip.png", {{308, 260}}},
             {"sprites/usb.png", {{-396, 130}, {-392, 32}, {-392, -68}}},
             {"sprites/ethernet.png", {{-411, 250}}},
             {"sprites/pcie.png", {{-116, -167}}},
             {"sprites/ram_connector.png", {{126, 28}, {238, 28}}},
             {"sprites/pins.png", {{-126, 132}}},
         }},
    };
    return all;
}

// Every part of a puzzle at every one of its goals, relative to the board's centre.
std::vector<std::pair<std::string, Box>> placed_parts(const Puzzle& puzzle) {
    std::vector<std::pair<std::string, Box>> placed;
    for (const Parts& parts : puzzle.parts) {
        const Size size = size_of(parts.image);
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
        for (std::size_t i = 3; i < image.pixels.size(); i += 4) drawn = drawn || image.pixels[i] > 0;
        EXPECT_TRUE(drawn);
    }
}

TEST(PlayPictures, TheDialogueSlipIsTheSizeTheLinesAreLaidOutFor) {
    const Size slip = size_of("sprites/blank.png");
    EXPECT_EQ(slip.width, 520);
    EXPECT_EQ(slip.height, 104);
}

TEST(PlayPictures, EveryPartFitsItsBoardAtEachGoalWithItsHalfSizeToSpare) {
    for (const Puzzle& puzzle : puzzles()) {
        SCOPED_TRACE(puzzle.name);
        const Box board{{0, 0}, size_of(puzzle.board)};
        for (const auto& [image, part] : placed_parts(puzzle)) {
            SCOPED_TRACE(image + " at " + std::to_string(part.centre.x) + ", " + std::to_string(part.centre.y));
            EXPECT_TRUE(board.contains(part));
        }
    }
}

TEST(PlayPictures, PartsOnNeighbouringGoalsStayApart) {
    for (const Puzzle& puzzle : puzzles()) {
        SCOPED_TRACE(puzzle.name);
        const auto placed = placed_parts(puzzle);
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
        SCOPED_TRACE(puzzle.name);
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
        for (std::size_t i = 3; i < image.pixels.size(); i += 4) holes += image.pixels[i] < 255 ? 1 : 0;
        EXPECT_EQ(holes, 0u);
    }
}

TEST(PlayPictures, PluggedInModulesStayOnTheMotherboard) {
    const Puzzle& motherboard = puzzles().back();
    const Box board{{0, 0}, size_of(motherboard.board)};
    const std::map<std::string, std::string> plugged{
        {"sprites/pcie.png", "sprites/gpu_connected.png"},
        {"sprites/ram_connector.png", "sprites/ram_connected.png"},
    };
    for (const Parts& slot : motherboard.parts) {
        const auto module = plugged.find(slot.image);
        if (module == plugged.end()) continue;
        for (const Point goal : slot.goals) {
            SCOPED_TRACE(module->second);
            EXPECT_TRUE(board.contains(Box{goal, size_of(module->second)}));
        }
    }
}

}  // namespace
