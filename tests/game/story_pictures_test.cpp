// The story's pictures as the scenes lay them out: each decodes, the pictures of a scene leave
// none of the clear colour showing and the dialogue box in sight, and a nail stands under every
// point where a string end snaps.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <glm/vec2.hpp>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "framework/assets/asset_server.hpp"
#include "framework/assets/image.hpp"
#include "framework/assets/palette.hpp"
#include "framework/assets/png_loader.hpp"
#include "src/main/script.hpp"
#include "src/scene_manager/cable_elements.hpp"
#include "src/scene_manager/elements.hpp"

namespace game {

namespace {

struct Point {
    int x;
    int y;
};

// A picture where a scene puts it: centred at `at`, one texel per world unit, y up, at `depth`.
struct Placed {
    std::string path;
    Point at;
    int depth;
};

// The dialogue box stays in every scene, at the depth of the scenes' second element from the back.
const Placed dialogue_box{"sprites/dialouge_box.png", {5, -400}, 1};

// What a scene of the story shows, back to front, and the nails its strings end on.
struct Shown {
    std::string scene;
    std::vector<Placed> pictures;
    std::vector<Point> nails;
};

Point whole(const glm::vec2 v) { return {static_cast<int>(std::lround(v.x)), static_cast<int>(std::lround(v.y))}; }

// Every scene of the script that shows pictures, as it lays them out in drawing order with the
// dialogue box (drawn before the scene's pictures of its depth); a scene with a door to drag
// twice, the door where it starts and where it snaps. Scenes of words alone show the clear
// colour by design and are left out.
const std::vector<Shown>& story_scenes() {
    static const std::vector<Shown> scenes = [] {
        using namespace scene_manager;
        std::vector<Shown> found;
        const std::vector<Scene> story = game::story();
        for (std::size_t index = 0; index < story.size(); ++index) {
            Shown start{"scene " + std::to_string(index), {}, {}};
            Shown open{start.scene + " with the door open", {}, {}};
            bool door = false;
            bool boxed = false;
            int depth = 0;
            for (auto element = story[index].elements.rbegin(); element != story[index].elements.rend();
                 ++element, ++depth) {
                if (!boxed && depth >= dialogue_box.depth) {
                    for (Shown* shown : {&start, &open}) shown->pictures.push_back(dialogue_box);
                    boxed = true;
                }
                if (const auto* sprite = dynamic_cast<const PlacedSprite*>(element->get())) {
                    for (Shown* shown : {&start, &open})
                        shown->pictures.push_back({std::string(sprite->image), whole(sprite->position), depth});
                } else if (const auto* background = dynamic_cast<const Background*>(element->get())) {
                    for (Shown* shown : {&start, &open})
                        shown->pictures.push_back({std::string(background->image), {0, 0}, depth});
                } else if (const auto* slide = dynamic_cast<const DragToSpot*>(element->get())) {
                    start.pictures.push_back({std::string(slide->image), whole(slide->start), depth});
                    open.pictures.push_back({std::string(slide->image), whole(slide->goal), depth});
                    door = true;
                } else if (const auto* loose = dynamic_cast<const LooseCable*>(element->get())) {
                    start.nails.push_back(whole(loose->end_a.point));
                    start.nails.push_back(whole(loose->end_b.point));
                } else if (const auto* pinned = dynamic_cast<const PinnedCable*>(element->get())) {
                    start.nails.push_back(whole(pinned->anchor));
                    start.nails.push_back(whole(pinned->end_b.point));
                }
            }
            if (start.pictures.size() <= (boxed ? 1u : 0u)) continue;
            if (!boxed) {
                for (Shown* shown : {&start, &open}) shown->pictures.push_back(dialogue_box);
            }
            found.push_back(start);
            if (door) found.push_back(open);
        }
        return found;
    }();
    return scenes;
}

constexpr int window_half_width = 640;
constexpr int window_half_height = 360;
// Story pictures are drawn four texels to the art pixel.
constexpr std::uint32_t art_pixel = 4;

using Rgb = std::array<std::uint8_t, 3>;
// The nail heads' colours: silver and chip grey, and the gold of the fancy nail.
constexpr std::array<Rgb, 5> nail_colours{
    {{190, 196, 206}, {72, 74, 84}, {236, 196, 84}, {178, 132, 46}, {255, 218, 120}}};

// The picture at `path` under the assets folder, decoded, as colours; empty when missing or broken.
const fw::Image& picture(const std::string_view path) {
    static std::map<std::string, fw::Image, std::less<>> decoded;
    if (const auto known = decoded.find(path); known != decoded.end()) return known->second;
    std::ifstream in(fw::default_assets_root() / path, std::ios::binary);
    fw::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto result = fw::load_png(std::move(bytes));
    fw::Image image = std::holds_alternative<fw::Image>(result) ? std::get<fw::Image>(std::move(result)) : fw::Image{};
    image.pixels = fw::rgba_pixels(image);
    return decoded.emplace(std::string(path), std::move(image)).first->second;
}

// The texel of a placed picture whose top-left corner is world (x, y), if the picture has one.
const std::uint8_t* texel(const Placed& placed, const int x, const int y) {
    const fw::Image& image = picture(placed.path);
    const int column = x - (placed.at.x - static_cast<int>(image.width) / 2);
    const int row = (placed.at.y + static_cast<int>(image.height) / 2) - y;
    if (column < 0 || row < 0 || column >= static_cast<int>(image.width) || row >= static_cast<int>(image.height)) {
        return nullptr;
    }
    return &image.pixels[(static_cast<std::size_t>(row) * image.width + static_cast<std::size_t>(column)) * 4];
}

// What the scene shows at the texel with top-left corner (x, y): the frontmost opaque texel.
const std::uint8_t* shown_at(const Shown& scene, const int x, const int y) {
    for (auto placed = scene.pictures.rbegin(); placed != scene.pictures.rend(); ++placed) {
        const std::uint8_t* found = texel(*placed, x, y);
        if (found != nullptr && found[3] != 0) return found;
    }
    return nullptr;
}

bool is_nail(const std::uint8_t* rgba) {
    for (const Rgb& colour : nail_colours) {
        if (rgba[0] == colour[0] && rgba[1] == colour[1] && rgba[2] == colour[2]) return true;
    }
    return false;
}

TEST(StoryPictures, EveryPictureDecodesOnTheArtGrid) {
    for (const Shown& scene : story_scenes()) {
        for (const Placed& placed : scene.pictures) {
            SCOPED_TRACE(placed.path);
            const fw::Image& image = picture(placed.path);
            ASSERT_GT(image.width, 0u) << "missing or not a PNG";
            EXPECT_EQ(image.pixels.size(), std::size_t{image.width} * image.height * 4);
            EXPECT_EQ(image.width % art_pixel, 0u);
            EXPECT_EQ(image.height % art_pixel, 0u);
        }
    }
}

// The clear colour must not show through: each scene's pictures and the box cover every texel
// of the window.
TEST(StoryPictures, EverySceneCoversTheWindow) {
    for (const Shown& scene : story_scenes()) {
        SCOPED_TRACE(scene.scene);
        int uncovered = 0;
        Point first{0, 0};
        for (int y = window_half_height; y > -window_half_height; --y) {
            for (int x = -window_half_width; x < window_half_width; ++x) {
                if (shown_at(scene, x, y) != nullptr) continue;
                if (uncovered++ == 0) first = {x, y};
            }
        }
        EXPECT_EQ(uncovered, 0) << "first bare texel at (" << first.x << ", " << first.y << ")";
    }
}

// The lines are dropped into the box, so its part in the window must show in every scene: no
// picture in front of it has an opaque texel over an opaque texel of the box.
TEST(StoryPictures, NoPictureHidesTheDialogueBox) {
    int seen = 0;
    for (const Shown& scene : story_scenes()) {
        SCOPED_TRACE(scene.scene);
        int hidden = 0;
        Point first{0, 0};
        for (int y = window_half_height; y > -window_half_height; --y) {
            for (int x = -window_half_width; x < window_half_width; ++x) {
                const std::uint8_t* box = texel(dialogue_box, x, y);
                if (box == nullptr || box[3] == 0) continue;
                ++seen;
                for (const Placed& placed : scene.pictures) {
                    if (placed.path == dialogue_box.path || placed.depth < dialogue_box.depth) continue;
                    const std::uint8_t* over = texel(placed, x, y);
                    if (over == nullptr || over[3] == 0) continue;
                    if (hidden++ == 0) first = {x, y};
                    break;
                }
            }
        }
        EXPECT_EQ(hidden, 0) << "first hidden texel of the box at (" << first.x << ", " << first.y << ")";
    }
    EXPECT_GT(seen, 0) << "the box shows nowhere in the window";
}

// Every point where a string end snaps lies in the window, on a nail head in the picture shown
// there: the four texels that meet at the point all belong to the nail. The script has twelve
// such points, in scenes 7, 9 and 11.
TEST(StoryPictures, ANailStandsUnderEveryStringEnd) {
    int nails = 0;
    for (const Shown& scene : story_scenes()) {
        for (const Point& nail : scene.nails) {
            SCOPED_TRACE(scene.scene + ", nail (" + std::to_string(nail.x) + ", " + std::to_string(nail.y) + ")");
            ++nails;
            EXPECT_LT(std::abs(nail.x), window_half_width);
            EXPECT_LT(std::abs(nail.y), window_half_height);
            for (const auto [dx, dy] : {Point{-1, 0}, Point{0, 0}, Point{-1, 1}, Point{0, 1}}) {
                const std::uint8_t* shown = shown_at(scene, nail.x + dx, nail.y + dy);
                ASSERT_NE(shown, nullptr);
                EXPECT_TRUE(is_nail(shown))
                    << "colour " << int{shown[0]} << ", " << int{shown[1]} << ", " << int{shown[2]};
            }
        }
    }
    EXPECT_EQ(nails, 12);
}

}  // namespace

}  // namespace game
