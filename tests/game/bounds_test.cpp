#include "src/scene_manager/bounds.hpp"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/app/app.hpp"
#include "framework/assets/asset_plugin.hpp"
#include "framework/assets/asset_server.hpp"
#include "src/interactable/components.hpp"
#include "src/scene_manager/components.hpp"
#include "tests/framework/asset_test_fixture.hpp"

namespace scene_manager {

namespace {

using interactable::dragable::Dragable;

// A headless app with the asset loader reading a fresh folder, and `bounds` before the update.
class Bounds : public ::testing::Test {
protected:
    Bounds() {
        app.add_plugins(fw::AssetPlugin(folder.path()));
        app.add_systems(fw::PreUpdate, bounds);
    }

    // Writes an opaque picture of `width` x `height` to `path` under the assets folder.
    void write_picture(const std::string& path, const std::uint32_t width, const std::uint32_t height) const {
        const std::vector<std::uint8_t> pixels(std::size_t{width} * height * 4, 200);
        fw::asset_test::write_png(folder.prepare(path), width, height, PNG_FORMAT_RGBA, pixels.data());
    }

    fw::Handle<fw::Image> load(const std::string& path) {
        return app.world().resource<fw::AssetServer>()->load<fw::Image>(path);
    }
    fw::Entity spawn_item(fw::Handle<fw::Image> picture) {
        return app.world().spawn(Dragable{}, fw::Sprite{.image = std::move(picture)});
    }
    glm::vec2 half_size(const fw::Entity item) { return app.world().get<Dragable>(item)->half_size; }

    void frame() { app.update(fw::seconds(0.016)); }
    // Runs a frame once every requested file has been read.
    void frame_after_loads() {
        app.world().resource<fw::AssetServer>()->wait_idle();
        frame();
    }

    fw::asset_test::TempDir folder;
    fw::App app;
};

TEST_F(Bounds, ItemsTakeHalfTheSizeOfTheirPictureOnceItHasLoaded) {
    write_picture("sprites/chip.png", 64, 48);
    write_picture("sprites/odd.png", 75, 31);
    const fw::Entity chip = spawn_item(load("sprites/chip.png"));
    const fw::Entity odd = spawn_item(load("sprites/odd.png"));
    // Hidden and placed items are sized all the same.
    app.world().insert(odd, Pending{});
    app.world().insert(odd, interactable::Weldable{true});
    const fw::Entity lost = spawn_item(load("sprites/missing.png"));
    // Without a picture the box is left as it is.
    const fw::Entity box_only = app.world().spawn(Dragable{{3.0f, 4.0f}});
    frame_after_loads();
    EXPECT_EQ(half_size(chip), glm::vec2(32.0f, 24.0f));
    EXPECT_EQ(half_size(odd), glm::vec2(37.5f, 15.5f));
    EXPECT_EQ(half_size(lost), glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(half_size(box_only), glm::vec2(3.0f, 4.0f));

    // A picture that never loads leaves the box empty for good.
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_EQ(half_size(lost), glm::vec2(0.0f, 0.0f));
}

TEST_F(Bounds, UntilItsPictureArrivesAnItemKeepsItsBoxAndThenTakesTheNewSize) {
    fw::Assets<fw::Image>& images = *app.world().resource<fw::Assets<fw::Image>>();
    const fw::Handle<fw::Image> first = images.reserve();
    const fw::Entity item = spawn_item(first);
    frame();
    EXPECT_EQ(half_size(item), glm::vec2(0.0f, 0.0f));
    images.insert(first.id(), fw::Image{10, 6, std::vector<std::uint8_t>(10 * 6 * 4)});
    frame();
    EXPECT_EQ(half_size(item), glm::vec2(5.0f, 3.0f));

    // The picture swapped for one still loading: the old box stays until the new one is there.
    const fw::Handle<fw::Image> second = images.reserve();
    app.world().get<fw::Sprite>(item)->image = second;
    frame();
    EXPECT_EQ(half_size(item), glm::vec2(5.0f, 3.0f));
    images.insert(second.id(), fw::Image{3, 9, std::vector<std::uint8_t>(3 * 9 * 4)});
    frame();
    EXPECT_EQ(half_size(item), glm::vec2(1.5f, 4.5f));
}

}  // namespace

}  // namespace scene_manager
