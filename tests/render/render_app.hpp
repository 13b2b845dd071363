#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "framework/app/app.hpp"
#include "framework/assets/asset_plugin.hpp"
#include "framework/assets/asset_server.hpp"
#include "framework/assets/assets.hpp"
#include "framework/assets/font.hpp"
#include "framework/assets/image.hpp"
#include "framework/backends/gl/frame_target.hpp"
#include "framework/backends/gl/gl_plugin.hpp"
#include "framework/backends/gl/gl_resources.hpp"
#include "framework/backends/sdl/sdl_plugin.hpp"
#include "framework/core/core_plugin.hpp"
#include "framework/ecs/fail.hpp"
#include "framework/ecs/world.hpp"
#include "framework/render/camera.hpp"
#include "framework/render/redraw.hpp"
#include "framework/window/window_plugin.hpp"
#include "tests/support/gl_checked_test.hpp"
#include "tests/support/temp_dir.hpp"

namespace fw::render_test {

namespace fs = std::filesystem;

using Rgba = std::array<std::uint8_t, 4>;

// A picture of `width` x `height` texels coloured by `colour(x, y)`.
template <class F>
Image make_image(std::uint32_t width, std::uint32_t height, F&& colour) {
    Image image{width, height, std::vector<std::uint8_t>(std::size_t{width} * height * 4)};
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            const Rgba c = colour(x, y);
            std::copy(c.begin(), c.end(), image.pixels.begin() + static_cast<std::ptrdiff_t>((y * width + x) * 4));
        }
    }
    return image;
}

// The frame that `app` drew and read back last.
inline gl::FrameCapture::Frame take_frame(App& app) {
    auto& captured = app.world().resource<gl::FrameCapture>()->frame;
    if (!captured) throw std::runtime_error("the frame was not read back");
    gl::FrameCapture::Frame frame = std::move(*captured);
    captured.reset();
    return frame;
}

// Runs one frame of `app` and its drawing, and gives what was drawn.
inline gl::FrameCapture::Frame capture_frame(App& app) {
    app.world().resource<gl::FrameCapture>()->requested = true;
    app.update(std::chrono::milliseconds(16));
    app.render();
    return take_frame(app);
}

// The pixels the last drawn frame of `app` was drawn again in.
inline std::int64_t redrawn_pixels(App& app) {
    std::int64_t pixels = 0;
    for (const gl::PixelRect& rect : app.world().resource<gl::FrameTarget>()->redrawn) pixels += rect.area();
    return pixels;
}

// Where two frames first differ, or "alike".
inline std::string first_difference(const gl::FrameCapture::Frame& a, const gl::FrameCapture::Frame& b) {
    if (a.width != b.width || a.height != b.height) return "sizes differ";
    for (std::uint32_t y = 0; y < a.height; ++y) {
        for (std::uint32_t x = 0; x < a.width; ++x) {
            if (a.at(x, y) != b.at(x, y)) return "first at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    }
    return "alike";
}

// Expects `partial`, the frame `app` drew last, drawn only where it changed, to be alike byte
// for byte to what the same world shows drawn whole; the pixels `partial` was drawn again in.
inline std::int64_t expect_like_whole(App& app, const gl::FrameCapture::Frame& partial, const std::string& change) {
    const std::int64_t pixels = redrawn_pixels(app);
    app.world().resource<fw::Redraw>()->requested = true;
    app.world().resource<gl::FrameCapture>()->requested = true;
    app.render();
    const gl::FrameCapture::Frame whole = take_frame(app);
    const glm::uvec2 size = app.world().resource<gl::FrameTarget>()->size;
    EXPECT_EQ(redrawn_pixels(app), std::int64_t{size.x} * size.y) << change << ": drawn whole";
    EXPECT_TRUE(partial.rgba == whole.rgba) << change << ": " << first_difference(partial, whole);
    return pixels;
}

// Gives `app` a real window with the GL renderer, every picture sampled with `filter`,
// loading its assets from `assets`.
inline void add_renderer(App& app, const fs::path& assets, gl::ImageFilter filter = gl::ImageFilter::Nearest) {
    if (!std::getenv("DISPLAY")) fail("the render tests need an X display: run them under xvfb-run");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    app.add_plugins(CorePlugin{}, WindowPlugin("Render test"), AssetPlugin(assets), sdl::SdlPlugin{},
                    gl::GlPlugin(filter));
}

// An app on a real window with the GL renderer and a camera at the origin, loading assets
// from a fresh folder that holds a copy of the game's font. Frames are stepped by hand and
// read back before they would be shown; pictures are sampled nearest-neighbour unless told.
// The test fails on any GL error.
class RenderApp : public test_support::GlCheckedTest {
protected:
    explicit RenderApp(gl::ImageFilter filter = gl::ImageFilter::Nearest) {
        fs::copy_file(default_assets_root() / "GeistMono-Regular.otf", root_.path() / "GeistMono-Regular.otf");
        add_renderer(app, root_.path(), filter);
        app.world().spawn(Camera2d{}, Transform{});
    }

    // Runs one frame and its drawing, and gives what was drawn.
    gl::FrameCapture::Frame frame() { return capture_frame(app); }

    // The screen pixel (from the top-left) where world point (x, y) is drawn on a 1280 x 720
    // window with the camera at the origin.
    static std::array<std::uint32_t, 2> pixel_of(float x, float y) {
        return {static_cast<std::uint32_t>(640.0f + x), static_cast<std::uint32_t>(360.0f - y)};
    }

    // Writes `contents` to `relative` under the assets folder.
    void write_asset(std::string_view relative, std::string_view contents) const { root_.write(relative, contents); }
    // The full path of `relative` under the assets folder, its folders made.
    fs::path asset_path(std::string_view relative) const { return root_.prepare(relative); }

    // Loads `path` and runs frames until it has arrived.
    template <class T>
    Handle<T> load_now(std::string_view path) {
        AssetServer& server = *app.world().resource<AssetServer>();
        Handle<T> handle = server.load<T>(path);
        server.wait_idle();
        app.update(std::chrono::milliseconds(16));
        return handle;
    }

    Assets<Image>& images() { return *app.world().resource<Assets<Image>>(); }

    App app;

private:
    test_support::TempDir root_;
};

// The smallest rectangle holding every pixel for which `ink(pixel)` holds: left, top, right,
// bottom (inclusive); all -1 when none does.
template <class F>
std::array<int, 4> ink_box(const gl::FrameCapture::Frame& frame, F&& ink) {
    std::array<int, 4> box{-1, -1, -1, -1};
    for (std::uint32_t y = 0; y < frame.height; ++y) {
        for (std::uint32_t x = 0; x < frame.width; ++x) {
            if (!ink(frame.at(x, y))) continue;
            const int ix = static_cast<int>(x), iy = static_cast<int>(y);
            if (box[0] < 0) box = {ix, iy, ix, iy};
            box = {std::min(box[0], ix), std::min(box[1], iy), std::max(box[2], ix), std::max(box[3], iy)};
        }
    }
    return box;
}

}  // namespace fw::render_test
