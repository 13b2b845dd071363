/*
 * Checks that the cursor shape the engine's Mouse resource names is the one SDL shows on a real
 * window. Before any change SDL already shows the Default cursor. After each icon is set, a single
 * step must make SDL_GetCursor match the cursor the SDL context made for it.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "src/engine/cursor.hpp"
#include "src/engine/engine_plugin.hpp"
#include "src/engine/input_handler.hpp"
#include "tests/window/sdl_app.hpp"

namespace fw::window_test {

namespace {

// The game's engine services on a real SDL window.
class EngineOnSdl : public SdlApp {
protected:
    EngineOnSdl() {
        app.add_plugins(engine::EnginePlugin{});
        app.insert_resource(engine::input_handler::InputMap{});
    }

    engine::Mouse& mouse() { return *app.world().resource<engine::Mouse>(); }
};

TEST_F(EngineOnSdl, TheIconChosenInMouseIsTheCursorSdlShows) {
    ASSERT_NE(sdl().cursor(CursorIcon::Default), nullptr);
    EXPECT_EQ(SDL_GetCursor(), sdl().cursor(CursorIcon::Default));
    for (const CursorIcon icon :
         {CursorIcon::Pointer, CursorIcon::Grabbing, CursorIcon::Default, CursorIcon::Grabbing}) {
        mouse().icon = icon;
        step();
        SDL_Cursor* const expected = sdl().cursor(icon);
        ASSERT_NE(expected, nullptr) << static_cast<int>(icon);
        EXPECT_EQ(SDL_GetCursor(), expected) << static_cast<int>(icon);
    }
}

}  // namespace

}  // namespace fw::window_test
