#pragma once

#include <gtest/gtest.h>

#include <stdexcept>

#include "framework/app/app.hpp"
#include "tests/support/headless_game.hpp"
#include "tests/support/working_folder.hpp"

namespace game::test_support {

// The whole game on the headless platform (a virtual window, null audio, no renderer
// backend), run in a fresh working directory of its own, where its save files go.
class GameApp : public ::testing::Test {
protected:
    GameApp() { assemble_headless(app); }

    template <class R>
    R& resource() {
        R* found = app.world().resource<R>();
        if (!found) throw std::runtime_error("the game has no such resource");
        return *found;
    }

    WorkingFolder folder;
    fw::App app;
};

}  // namespace game::test_support
